/*
 * Builds one hard board from constant tables, which the static_assert checks while compiling and
 * the constructor hands to its base. The grid and word list must change together, as each word is
 * stored as a first cell and a step.
 */
#include "boards/hard/hard.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"REACH", {10, 5}, Left},
    {"GROWTH", {1, 10}, Left, {.place = at(3.1, 4.5), .size = 27}},
    {"WORTHY", {6, 1}, Right, {.size = 27}},
    {"CHASE", {7, 5}, Up, {.place = at(1.47, 4.5)}},
    {"COUP", {7, 5}, Right},
    {"RATIO", {2, 5}, Left},
    {"RELAX", {10, 10}, Left},
    {"PASS", {5, 1}, Right},
    {"WATER", {2, 10}, Left},
    {"STORM", {8, 1}, Right},
    {"SERVICE", {9, 9}, Up, {.colour = ink::lilac}},
    {"SWIPE", {9, 1}, Right, {.colour = ink::smoke}},
    {"IDLE", {1, 4}, Left, {.colour = ink::lilac}},
    {"OBTUSE", {4, 1}, Right, {.colour = ink::blue}},
    {"HOPE", {9, 8}, Up, {.colour = ink::lilac}},
};
// CHASE and COUP both begin at row 7, column 5. The next cell decides: (6, 5) is on CHASE's path
// and breaks COUP for that drag, while (7, 6) does the reverse.
constexpr Level level{
    .number = "03",
    .layout = hardLayout,
    .letters = {"ELDIHTWORG",
                "OITARRETAW",
                "DMKPEQSMEX",
                "OBTUSERVCE",
                "PASSAWPAIS",
                "WORTHYCEVN",
                "FKMCCOUPRE",
                "STORMRAOEP",
                "SWIPETEHSO",
                "HCAERXALER"},
    .words = words,
    .again = hard3::scene,
    .next = hard4::scene,
    .logsFoundCount = true,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

hard3::hard3() : ScreenClass(level) {}

}  // namespace wordsearch
