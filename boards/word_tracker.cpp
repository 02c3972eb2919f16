/*
 * Tracks every unfound word in parallel as a drag meets cells, and clears partial progress when
 * the drag ends.
 */
#include "boards/word_tracker.h"

namespace wordsearch {
namespace {

bool isOnPath(const Word& word, Cell cell) {
    for (int letter = 0; letter < word.length(); ++letter) {
        if (word.cell(letter) == cell) return true;
    }
    return false;
}

}  // namespace

std::vector<int> WordTracker::meet(Cell cell) {
    std::vector<int> completed;
    for (int slot = 0; slot < std::ssize(words_); ++slot) {
        Progress& state = wordstate[slot];
        if (isFound(slot) || state.broken) continue;

        // The skip above keeps met below the length, so this cell exists. For LOT, meeting (6, 6)
        // before (6, 5) counts nothing, and (6, 6) must be met again.
        if (words_[slot].cell(state.met) == cell) ++state.met;
        state.broken = !isOnPath(words_[slot], cell);
        if (isFound(slot)) {
            ++foundcount;
            completed.push_back(slot);
        }
    }
    return completed;
}

void WordTracker::endDrag() {
    for (int slot = 0; slot < std::ssize(words_); ++slot) {
        // A full met count is what marks a word as found, so it must survive the reset.
        if (!isFound(slot)) wordstate[slot] = {};
    }
}

}  // namespace wordsearch
