// The hard boards: 10 by 10 letters and fifteen words.
#pragma once

#include "boards/board.h"

namespace wordsearch {

// Five columns, combined by inRows with three heights, give the fifteen places that the word count
// asks for.
inline constexpr std::array<double, 5> hardWordColumns{9, 3, 2, 1.5, 1.15};

// The padding goes on both sides of a letter, so N becomes " N ". colours names ten entries for
// fifteen words and strikeOut indexes it by slot, so slots 10 to 14 need a colour in their own
// look.
inline constexpr Layout hardLayout{
    .header = {.clockBadge = {"time.png", at(5, 1.033)},
               .topButton = {"menutopy.png", at(2, 1.033)},
               .levelBadge = {"level.png", at(1.25, 1.033)},
               .minutes = at(4.2, 1.033),
               .colon = at(3.44, 1.033),
               .seconds = at(2.9, 1.033),
               .levelNumber = at(1.1, 1.033),
               .textSize = 40,
               .topButtonZ = z::tiles},
    .frame = {"hhh.png", at(2.005, 1.613)},
    .tiles = {.file = "hardgame.tmx", .anchor = {0, -0.37F}, .scale = {0.44F, 0.4F}},
    .grid = {.size = 10,
             .columns = {23, 6.8, 4.1, 2.9, 2.25, 1.825, 1.54, 1.34, 1.18, 1.06},
             .rows = {1.11, 1.1975, 1.306, 1.435, 1.59, 1.785, 2.03, 2.36, 2.81, 3.47},
             .letterSize = 50,
             .padding = " "},
    .words = {.count = 15,
              .textSize = 30,
              .places = inRows(hardWordColumns, {4.5, 5.4, 7}),
              // Each level gives its last five words their colours.
              .colours = {ink::slate, ink::wine, ink::grey, ink::yellow, ink::indigo, ink::rose,
                          ink::blue, ink::lilac, ink::smoke, ink::coral}},
};

/// Hard level 1, and the base of levels 2 to 5.
struct hard1 : ScreenClass<hard1, Board> {
    // Passes up the level table from hard1.cpp. The using line hands the base constructors on, so
    // hard2 to hard5 can pass theirs.
    hard1();
    using ScreenClass::ScreenClass;
};

// Like hard1, it overrides nothing and differs from the other hard boards in the level it passes.
struct hard2 : ScreenClass<hard2, hard1> {
    hard2();
};

struct hard3 : ScreenClass<hard3, hard1> {
    hard3();
};

struct hard4 : ScreenClass<hard4, hard1> {
    hard4();
};

struct hard5 : ScreenClass<hard5, hard1> {
    hard5();
};

}  // namespace wordsearch
