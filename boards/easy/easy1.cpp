/*
 * Holds the first easy level as compile-time data and passes it to the board; the static_assert
 * stops the build if the words fail the path check.
 */
#include "boards/easy/easy.h"

namespace wordsearch {
namespace {

// Changes apply to this level's layout alone: row 4 moves from 2.08 to 2.06.
constexpr Layout layout = easyLayout.with([](Layout& own) {
    own.grid.rows[3] = 2.06;
    own.header.clockZ = 13;
});

// clang-format off
constexpr Word words[] = {
    {"CAT", {1, 1}, Right},
    {"WAY", {2, 2}, Right, {.place = at(2.7, 5)}},
    {"SEA", {3, 3}, Right, {.place = at(2.7, 3.7)}},
    {"MAT", {4, 2}, Right, {.place = at(1.7, 3.7)}},
    {"MUD", {5, 1}, Right, {.place = at(6, 5)}},
    {"ANT", {3, 5}, Up},
    {"SUN", {2, 1}, Down},
    {"DOT", {5, 3}, Right},
};
// WAY takes the list's fifth place, and SEA, MAT and MUD each move up one, so no two labels share
// a place.
constexpr Level level{
    .number = "01",
    .layout = layout,
    .letters = {"CATET",
                "SWAYN",
                "UKSEA",
                "NMATP",
                "MUDOT"},
    .words = words,
    .again = HelloWorld::scene,
    .next = easy2::scene,
    .ads = Ads::None,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

HelloWorld::HelloWorld() : ScreenClass(level) {}

}  // namespace wordsearch
