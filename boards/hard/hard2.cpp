/*
 * Holds the second hard level as compile-time data on the unchanged hard layout, with hard3 as the
 * next board.
 */
#include "boards/hard/hard.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"GUEST", {1, 10}, Left},
    {"EMPTY", {10, 6}, Right},
    {"AWARD", {4, 5}, Left},
    {"ELEVEN", {7, 5}, Right},
    {"LEASE", {6, 5}, Down},
    {"EQUAL", {10, 1}, UpRight},
    {"FLAG", {4, 10}, Up},
    {"LARGE", {1, 5}, Left},
    {"VEX", {8, 1}, UpRight},
    {"ESCAPE", {5, 9}, Left},
    {"FLAT", {4, 10}, Left, {.colour = ink::lilac}},
    {"BUILD", {9, 6}, Right, {.colour = ink::coral}},
    {"FINAL", {2, 5}, Left, {.colour = ink::lilac}},
    {"BLINK", {8, 10}, Left, {.colour = ink::indigo}},
    {"MAX", {4, 6}, Down, {.colour = ink::blue}},
};
// A letter can serve several words: FLAG runs up and FLAT left from the F at {4, 10}, and FLAG
// ends on the G at {1, 10} where GUEST begins. Moving a letter here means checking each word that
// crosses it, which the static_assert below does at build time.
constexpr Level level{
    .number = "02",
    .layout = hardLayout,
    .letters = {"EGRALTSEUG",
                "LANIFBAXCA",
                "LKPOVMIZFL",
                "DRAWAMTALF",
                "DFGEPACSEM",
                "DCXRLXWOZK",
                "KENAELEVEN",
                "VOUYAKNILB",
                "JQEXSBUILD",
                "EMJLEEMPTY"},
    .words = words,
    .again = hard2::scene,
    .next = hard3::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

hard2::hard2() : ScreenClass(level) {}

}  // namespace wordsearch
