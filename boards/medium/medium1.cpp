/*
 * Describes the first medium board as a compile-time table that the constructor hands to its base,
 * with each word taking its look from its slot in the layout.
 */
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"GEE", {1, 1}, Right},
    {"GUM", {7, 7}, Up},
    {"ACTOR", {1, 7}, DownLeft},
    {"GLAD", {3, 1}, Right},
    {"SKY", {4, 5}, UpRight},
    {"BEEP", {7, 1}, Up},
    {"ABUSE", {1, 7}, Left},
    {"MAJOR", {5, 7}, Left},
    {"BUSY", {6, 5}, Left},
    {"SAD", {1, 4}, Down},
};
// ACTOR and ABUSE share the A at (1, 7). ACTOR then steps by {1, -1} through (2, 6), (3, 5) and
// (4, 4) to (5, 3).
constexpr Level level{
    .number = "01",
    .layout = mediumLayout,
    .letters = {"GEESUBA",
                "ACFAQCY",
                "GLADTKM",
                "PKNOSAP",
                "EIROJAM",
                "EYSUBQU",
                "BXBFZXG"},
    .words = words,
    .again = medium1::scene,
    .next = medium2::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

medium1::medium1() : ScreenClass(level) {}

}  // namespace wordsearch
