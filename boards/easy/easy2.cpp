/*
 * Holds the second easy level as compile-time data on the unchanged easy layout, with easy3 as the
 * next board.
 */
#include "boards/easy/easy.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"LUX", {4, 3}, Right},
    {"KIT", {2, 3}, Right},
    {"TUNE", {5, 5}, UpLeft},
    {"RIG", {5, 3}, Left},
    {"LAMP", {1, 4}, Left},
    {"NEW", {2, 1}, Down},
    {"RAT", {5, 3}, Right},
    {"TAX", {2, 5}, Down},
};
// Words may share letters: RIG and RAT both start at {5, 3}, one to the left and one to the right.
// The resized cell {4, 1} is the W that ends NEW.
constexpr Level level{
    .number = "02",
    .layout = easyLayout,
    .letters = {"PMALC",
                "NEKIT",
                "EGNRA",
                "WDLUX",
                "GIRAT"},
    .words = words,
    .again = easy2::scene,
    .next = easy3::scene,
    .hitOrder = HitOrder::MarkLast,
    .resizedLetter = {.cell = {4, 1}, .size = 60},
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

easy2::easy2() : ScreenClass(level) {}

}  // namespace wordsearch
