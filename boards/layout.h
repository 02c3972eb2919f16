// Where the boards of one family put things, and how they look.
#pragma once

#include <array>

#include "screens/screen.h"

namespace wordsearch {

inline constexpr int largestGrid = 10;
inline constexpr int mostWords = 15;

/// What is drawn above what on a board.
namespace z {
inline constexpr int background = 0;
inline constexpr int tiles = 1;
inline constexpr int text = 2;
inline constexpr int header = 3;
inline constexpr int strokes = 10;
inline constexpr int panel = 12;
inline constexpr int timeTaken = 13;
inline constexpr int clock = 14;
}  // namespace z

/// The colours of the strokes over found words.
namespace ink {
inline constexpr Colour slate{0.3F, 0.4F, 0.5F, 0.7F};
inline constexpr Colour wine{0.6F, 0.1F, 0.3F, 0.6F};
inline constexpr Colour grey{0.5F, 0.5F, 0.5F, 0.5F};
inline constexpr Colour smoke{0.1F, 0.2F, 0.3F, 0.2F};
inline constexpr Colour blue{0.05F, 0.15F, 0.8F, 0.4F};
inline constexpr Colour mist{0.2F, 0.3F, 0.6F, 0.2F};
inline constexpr Colour indigo{0.2F, 0.2F, 0.5F, 0.5F};
inline constexpr Colour rose{0.8F, 0.2F, 0.2F, 0.2F};
inline constexpr Colour lilac{0.4F, 0.4F, 0.8F, 0.2F};
inline constexpr Colour coral{0.9F, 0.2F, 0.1F, 0.3F};
inline constexpr Colour yellow{0.9F, 0.9F, 0.2F, 0.2F};
}  // namespace ink

struct PlacedPicture {
    const char* file;
    Point place;
};

struct Layout {
    /// The row along the top of the board.
    struct Header {
        PlacedPicture clockBadge;
        PlacedPicture topButton;
        PlacedPicture levelBadge;
        Point minutes;
        Point colon;
        Point seconds;
        Point levelNumber;
        float textSize;
        int topButtonZ = z::header;
        int clockZ = z::clock;
    };

    /// The tile map stays at the origin; only its anchor point and scale place it.
    struct Tiles {
        const char* file;
        Point anchor;
        Point scale;
    };

    struct Grid {
        int size;
        /// A letter stands at(its column's divisor, its row's divisor).
        std::array<double, largestGrid> columns;
        std::array<double, largestGrid> rows;
        float letterSize;
        /// Stands on both sides of each letter, and so widens its touch target.
        const char* padding = "";
    };

    /// Places and stroke colours go by word slot.
    struct WordList {
        int count;
        float textSize;
        std::array<Point, mostWords> places;
        std::array<Colour, mostWords> colours;
    };

    Header header;
    PlacedPicture frame;
    Tiles tiles;
    Grid grid;
    WordList words;

    /// A copy with what `change` does to it, for a level that departs from its family.
    constexpr Layout with(auto change) const {
        Layout changed = *this;
        change(changed);
        return changed;
    }
};

/// The places of a word list that is filled row by row, five words to a row.
constexpr std::array<Point, mostWords> inRows(const std::array<double, 5>& columns,
                                              std::initializer_list<double> rows) {
    std::array<Point, mostWords> places{};
    int slot = 0;
    for (const double row : rows) {
        for (const double column : columns) places[slot++] = at(column, row);
    }
    return places;
}

}  // namespace wordsearch
