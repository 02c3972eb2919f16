/*
 * Sets out a medium board in constant tables and gives them to the base constructor, with two
 * words drawn smaller than the layout's text size.
 */
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"CITY", {7, 7}, UpLeft},
    {"EVER", {1, 7}, Left},
    {"BROWSE", {7, 6}, Left},
    {"QUICK", {6, 7}, Up},
    {"FIND", {1, 1}, Down},
    {"BED", {2, 5}, Down},
    {"DENY", {3, 3}, Down},
    {"RED", {3, 4}, Right},
    {"CADGE", {5, 1}, UpRight, {.size = 30}},
    {"DEATH", {6, 2}, Up, {.size = 30}},
};
// CADGE and DEATH, in slots 8 and 9, use size 30 instead of 35 but keep their slots' places and
// colours.
constexpr Level level{
    .number = "02",
    .layout = mediumLayout,
    .letters = {"FFAREVE",
                "IHCGBGK",
                "NTDREDC",
                "DAEYDVI",
                "CENWTZU",
                "QDYXQIQ",
                "ESWORBC"},
    .words = words,
    .again = medium2::scene,
    .next = medium3::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

medium2::medium2() : ScreenClass(level) {}

}  // namespace wordsearch
