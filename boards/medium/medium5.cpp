/*
 * Defines the medium board that leads on to the hard ones: its table names hard1::scene as next,
 * which is why the hard header is needed.
 */
#include "boards/hard/hard.h"
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"LOT", {6, 5}, Right},
    {"DROP", {1, 7}, DownLeft},
    {"TRY", {6, 7}, UpLeft},
    {"FREE", {6, 1}, Right},
    {"FRESH", {7, 2}, Up},
    {"DRAG", {1, 7}, Down},
    {"FIX", {1, 1}, DownRight},
    {"EASY", {2, 1}, Down},
    {"VOICE", {1, 6}, Left},
    {"ZOOM", {7, 6}, Left},
};
// LOT ends on the T at (6, 7) where TRY begins, but one drag cannot find both, because LOT's first
// cell, (6, 5), is off TRY's path.
constexpr Level level{
    .number = "05",
    .layout = mediumLayout,
    .letters = {"FECIOVD",
                "EICDBRR",
                "AHXMOOA",
                "SSQPYWG",
                "YEXPSRV",
                "FREELOT",
                "RFMOOZW"},
    .words = words,
    .again = medium5::scene,
    .next = hard1::scene,
    .ads = Ads::ShowOnly,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

medium5::medium5() : ScreenClass(level) {}

}  // namespace wordsearch
