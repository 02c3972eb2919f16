/*
 * Holds a medium board's letters and word paths, checked against each other at compile time, and
 * passes them to the base constructor.
 */
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"GREY", {7, 1}, UpRight},
    {"BREAK", {6, 1}, Right},
    {"GREAT", {7, 7}, Up},
    {"KEY", {1, 1}, Right},
    {"HARD", {5, 1}, Up},
    {"REAL", {7, 2}, Right},
    {"CROP", {2, 5}, Left},
    {"KITE", {2, 7}, DownLeft},
    {"EASY", {7, 6}, Up},
    {"ODD", {1, 7}, DownLeft},
};
// Row 7 begins GREAL, yet dragging along it never advances GREAT past its start: that word runs up
// column 7 from (7, 7), and the tracker compares cells, not letters.
constexpr Level level{
    .number = "03",
    .layout = mediumLayout,
    .letters = {"KEYDLAO",
                "DPORCDK",
                "RXZMDIT",
                "AOKYTYA",
                "HQEERSE",
                "BREAKAR",
                "GREALEG"},
    .words = words,
    .again = medium3::scene,
    .next = medium4::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

medium3::medium3() : ScreenClass(level) {}

}  // namespace wordsearch
