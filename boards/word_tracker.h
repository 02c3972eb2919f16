// Decides which words a drag finds, from the cells that it meets.
#pragma once

#include <span>
#include <vector>

#include "boards/level.h"

namespace wordsearch {

/// A word is found when one drag meets its letters in reading order, and no other letter before
/// the last. Meeting its own letters again or out of turn does no harm.
class WordTracker {
public:
    explicit WordTracker(std::span<const Word> words) : words_(words), wordstate(words.size()) {}

    /// Answers the slots of the words that this cell completes.
    std::vector<int> meet(Cell cell);
    /// Every word that is not found starts afresh.
    void endDrag();

    bool isFound(int slot) const { return wordstate[slot].met == words_[slot].length(); }
    int found() const { return foundcount; }

private:
    struct Progress {
        int met = 0;          ///< How many letters the drag has met in reading order.
        bool broken = false;  ///< The drag has met a cell off the word's path.
    };

    std::span<const Word> words_;
    std::vector<Progress> wordstate;  ///< By word slot.
    int foundcount = 0;               ///< How many words are found.
};

}  // namespace wordsearch
