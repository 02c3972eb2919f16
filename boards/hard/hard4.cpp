/*
 * Defines a hard board as data alone: fifteen words laid over a ten by ten grid, with a
 * constructor that passes the finished table on. A word that ran off the grid would also stop the
 * build, because at() throws during constant evaluation.
 */
#include "boards/hard/hard.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"FRUIT", {5, 10}, Up},
    {"SPIRIT", {10, 6}, Left},
    {"TALL", {1, 1}, Right},
    {"CUSTARD", {7, 9}, Left},
    {"CANDLE", {8, 5}, Up},
    {"AWESOME", {3, 7}, Left},
    {"SCALAR", {4, 2}, Right},
    {"WIN", {8, 1}, UpRight},
    {"COUGH", {1, 9}, Left},
    {"STUDY", {10, 10}, Up},
    {"ANYONE", {6, 9}, Left, {.colour = ink::smoke}},
    {"RIVER", {9, 5}, Right, {.colour = ink::lilac}},
    {"FACE", {2, 4}, Left, {.colour = ink::rose}},
    {"HORN", {9, 4}, Left, {.colour = ink::coral}},
    {"FELT", {5, 1}, Right, {.colour = ink::lilac}},
};
// WIN starts at row 8, column 1 and climbs by {-1, 1}, so its letters lie at (8, 1), (7, 2) and
// (6, 3).
constexpr Level level{
    .number = "04",
    .layout = hardLayout,
    .letters = {"TALLHGUOCT",
                "ECAFACDMKI",
                "EMOSEWALPU",
                "GSCALARSQR",
                "FELTDHDMUF",
                "ZXNENOYNAY",
                "OIDRATSUCD",
                "WCDFCGMKLU",
                "NROHRIVERT",
                "TIRIPSQRNS"},
    .words = words,
    .again = hard4::scene,
    .next = hard5::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

hard4::hard4() : ScreenClass(level) {}

}  // namespace wordsearch
