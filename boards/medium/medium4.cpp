/*
 * Provides a medium board's constant table to its base constructor, replacing the default
 * advertisement setting with ShowOnly.
 */
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"MANGO", {7, 7}, UpLeft},
    {"TOP", {3, 2}, Right},
    {"LOOK", {7, 1}, Up},
    {"RIDE", {1, 7}, Left},
    {"MAP", {6, 7}, Left},
    {"RABIT", {1, 7}, Down},
    {"MIX", {7, 4}, Left},
    {"FAST", {6, 3}, UpRight},
    {"MATCH", {2, 5}, Left},
    {"MAD", {6, 2}, Up},
};
// The check compares letters exactly, so the spelling in the word list and the grid must agree.
// RABIT has five letters and fills column 7 from row 1 to row 5.
constexpr Level level{
    .number = "04",
    .layout = mediumLayout,
    .letters = {"ACKEDIR",
                "HCTAMFA",
                "ATOPMTB",
                "KDXGSMI",
                "OAYANKT",
                "OMFZPAM",
                "LXIMDFM"},
    .words = words,
    .again = medium4::scene,
    .next = medium5::scene,
    .ads = Ads::ShowOnly,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

medium4::medium4() : ScreenClass(level) {}

}  // namespace wordsearch
