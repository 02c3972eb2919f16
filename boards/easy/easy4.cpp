/*
 * Holds the fourth easy level as compile-time data on the unchanged easy layout, with easy5 as the
 * next board.
 */
#include "boards/easy/easy.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"JOB", {5, 3}, Right},
    {"LOW", {4, 5}, Left},
    {"PULL", {5, 1}, Up},
    {"BLUE", {1, 2}, Right},
    {"OPEN", {4, 4}, UpLeft},
    {"PUT", {3, 3}, Right},
    {"GAP", {2, 3}, Right},
    {"AID", {5, 2}, Up},
};
// Cells are {row, column}: OPEN starts at {4, 4} and runs up and left through {3, 3} and {2, 2} to
// {1, 1}, sharing its P with PUT.
constexpr Level level{
    .number = "04",
    .layout = easyLayout,
    .letters = {"NBLUE",
                "LEGAP",
                "LDPUT",
                "UIWOL",
                "PAJOB"},
    .words = words,
    .again = easy4::scene,
    .next = easy5::scene,
    .hitOrder = HitOrder::MarkLast,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

easy4::easy4() : ScreenClass(level) {}

}  // namespace wordsearch
