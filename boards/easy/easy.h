// The easy boards: 5 by 5 letters and eight words.
#pragma once

#include "boards/board.h"

namespace wordsearch {

// The places follow slots, not reading order: slots 0, 1, 2 and 6 have 3.7 as their second value,
// the others 5. columns and rows hold one entry for each of the five grid lines, so the centre of
// cell {4, 1} is at(6, 2.08).
inline constexpr Layout easyLayout{
    .header = {.clockBadge = {"timey.png", at(5, 1.07)},
               .topButton = {"menutop.png", at(2, 1.07)},
               .levelBadge = {"levely.png", at(1.25, 1.07)},
               .minutes = at(4.1, 1.07),
               .colon = at(3.33, 1.07),
               .seconds = at(2.8, 1.07),
               .levelNumber = at(1.08, 1.072),
               .textSize = 45},
    .frame = {"ggg.png", at(1.976, 1.697)},
    .tiles = {.file = "ewgame.tmx", .anchor = {-0.1F, -0.65F}, .scale = {0.74F, 0.6F}},
    .grid = {.size = 5,
             .columns = {6, 3, 2, 1.5, 1.2},
             .rows = {1.26, 1.45, 1.7, 2.08, 2.6},
             .letterSize = 65},
    .words = {.count = 8,
              .textSize = 40,
              .places = {at(6, 3.7), at(2.7, 3.7), at(1.7, 3.7), at(6, 5), at(2.7, 5), at(1.7, 5),
                         at(1.2, 3.7), at(1.2, 5)},
              .colours = {ink::slate, ink::smoke, ink::grey, ink::wine, ink::blue, ink::wine,
                          ink::slate, ink::slate}},
};

/// Easy level 1, and the base of levels 2 to 5.
struct HelloWorld : ScreenClass<HelloWorld, Board> {
    // Passes up the level table from easy1.cpp. The inherited constructors below let easy2 to
    // easy5 pass their own level instead.
    HelloWorld();
    using ScreenClass::ScreenClass;

    void init() override;

private:
    /// Any key leaves an easy board for the level select.
    void keyReleased() override;
};

// Takes init and the key handling from HelloWorld; what it adds is a constructor that passes
// another level.
struct easy2 : ScreenClass<easy2, HelloWorld> {
    easy2();
};

struct easy3 : ScreenClass<easy3, HelloWorld> {
    easy3();
};

struct easy4 : ScreenClass<easy4, HelloWorld> {
    easy4();
};

struct easy5 : ScreenClass<easy5, HelloWorld> {
    easy5();
};

}  // namespace wordsearch
