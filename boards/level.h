// A level is a table: its letters, its words, and the little else that sets it apart.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "boards/layout.h"

namespace wordsearch {

/// Rows count from the top and columns from the left, both from 1.
struct Cell {
    int row = 0;
    int column = 0;

    friend constexpr bool operator==(Cell, Cell) = default;
};

/// From one letter of a word to the next.
struct Step {
    int rows;
    int columns;
};

inline constexpr Step Right{0, 1};
inline constexpr Step Left{0, -1};
inline constexpr Step Up{-1, 0};
inline constexpr Step Down{1, 0};
inline constexpr Step UpRight{-1, 1};
inline constexpr Step UpLeft{-1, -1};
inline constexpr Step DownRight{1, 1};
inline constexpr Step DownLeft{1, -1};

struct Word {
    /// Where a word departs from what its layout gives its slot.
    struct Look {
        std::optional<Point> place{};
        std::optional<float> size{};
        std::optional<int> z{};
        std::optional<Colour> colour{};
    };

    std::string_view text;
    Cell first;
    Step step;
    Look look{};

    constexpr int length() const { return static_cast<int>(text.size()); }
    /// The cell of a letter, counted from 0.
    constexpr Cell cell(int letter) const {
        return {first.row + letter * step.rows, first.column + letter * step.columns};
    }
    constexpr Cell last() const { return cell(length() - 1); }
};

/// Whether a cell is marked as hit before or after the stroke joins the marked cells. Marked
/// last, it waits for the next move, so the stroke trails the finger by one event.
enum class HitOrder { MarkFirst, MarkLast };

/// An advertisement is loaded when the board is made, and shown when it is finished.
enum class Ads { None, ShowOnly, LoadAndShow };

struct Level {
    struct LetterSize {
        Cell cell;
        float size = 0;
    };

    const char* number;
    Layout layout;
    std::array<std::string_view, largestGrid> letters;
    std::span<const Word> words;
    SceneFactory again;
    SceneFactory next;
    HitOrder hitOrder = HitOrder::MarkFirst;
    Ads ads = Ads::LoadAndShow;
    LetterSize resizedLetter{};
    bool logsFoundCount = false;

    constexpr char letter(Cell cell) const { return letters.at(cell.row - 1).at(cell.column - 1); }
};

/// For a static_assert beside each table: the grid and the list have the sizes of the layout, and
/// the grid spells every word where the table says.
constexpr bool everyWordLiesOnItsPath(const Level& level) {
    const int size = level.layout.grid.size;
    for (int row = 0; row < largestGrid; ++row) {
        if (std::ssize(level.letters[row]) != (row < size ? size : 0)) return false;
    }
    for (const Word& word : level.words) {
        for (int i = 0; i < word.length(); ++i) {
            if (level.letter(word.cell(i)) != word.text[i]) return false;
        }
    }
    return std::ssize(level.words) == level.layout.words.count;
}

}  // namespace wordsearch
