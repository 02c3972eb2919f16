/*
 * Holds the third easy level as compile-time data on the unchanged easy layout, with easy4 as the
 * next board.
 */
#include "boards/easy/easy.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"COM", {3, 1}, Down, {.z = 12}},
    {"AIR", {1, 5}, DownLeft},
    {"GOAL", {5, 4}, UpLeft},
    {"SET", {5, 5}, Up},
    {"THIN", {2, 2}, Right},
    {"GAP", {5, 4}, Left},
    {"POT", {1, 1}, Right},
    {"GOT", {4, 2}, Right},
};
// GOAL and GAP both start from the G at {5, 4}. The z of 12 given to COM applies to its label in
// the word list, not to its letters.
constexpr Level level{
    .number = "03",
    .layout = easyLayout,
    .letters = {"POTPA",
                "LTHIN",
                "CARBT",
                "OGOTE",
                "MPAGS"},
    .words = words,
    .again = easy3::scene,
    .next = easy4::scene,
    .hitOrder = HitOrder::MarkLast,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

easy3::easy3() : ScreenClass(level) {}

}  // namespace wordsearch
