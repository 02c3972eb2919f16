// The medium boards: 7 by 7 letters and ten words.
#pragma once

#include "boards/board.h"

namespace wordsearch {

// The divisors shrink from left to right: 8.4 puts a column at about 0.12 of the width, 1.15 at
// about 0.87. The size and count must match the letters and words of each medium level, or its
// static_assert fails. inRows fills ten slots from five columns and two rows, so slot 7 gets
// column 1.95 and row 4.5.
inline constexpr Layout mediumLayout{
    .header = {.clockBadge = {"timey.png", at(5, 1.05)},
               .topButton = {"menutop.png", at(2, 1.05)},
               .levelBadge = {"levely.png", at(1.25, 1.05)},
               .minutes = at(4.1, 1.05),
               .colon = at(3.33, 1.05),
               .seconds = at(2.8, 1.05),
               .levelNumber = at(1.1, 1.05),
               .textSize = 40},
    .frame = {"mmm.png", at(2.0335, 1.66)},
    .tiles = {.file = "mediumgame.tmx", .anchor = {-0.06F, -0.55F}, .scale = {0.55F, 0.48F}},
    .grid = {.size = 7,
             .columns = {8.4, 4.1, 2.7, 2.03, 1.61, 1.34, 1.15},
             .rows = {1.18, 1.3, 1.456, 1.65, 1.92, 2.29, 2.8},
             .letterSize = 60},
    .words = {.count = 10,
              .textSize = 35,
              .places = inRows({9, 3.3, 1.95, 1.4, 1.15}, {3.5, 4.5}),
              .colours = {ink::slate, ink::wine, ink::grey, ink::mist, ink::indigo, ink::rose,
                          ink::blue, ink::lilac, ink::smoke, ink::coral}},
};

/// Medium level 1, and the base of levels 2 to 5.
struct medium1 : ScreenClass<medium1, Board> {
    medium1();
    using ScreenClass::ScreenClass;
};

struct medium2 : ScreenClass<medium2, medium1> {
    // Must pass on its own table, since a medium1 made by its default constructor carries level
    // 1's.
    medium2();
};

struct medium3 : ScreenClass<medium3, medium1> {
    medium3();
};

struct medium4 : ScreenClass<medium4, medium1> {
    medium4();
};

struct medium5 : ScreenClass<medium5, medium1> {
    medium5();
};

}  // namespace wordsearch
