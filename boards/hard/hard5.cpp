/*
 * Supplies a hard board's table and passes it to the base constructor. Its next factory is
 * mainMenu rather than another board's scene, so the run of boards linked through next ends here.
 */
#include "boards/hard/hard.h"
#include "screens/ways_back.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"CABINET", {10, 10}, Left},
    {"FOLLOW", {1, 6}, Left},
    {"SINGLE", {10, 1}, UpRight},
    {"MINGLE", {9, 1}, Right},
    {"FREEDOM", {2, 7}, Left},
    {"NUMBER", {8, 3}, Right},
    {"LEASE", {5, 5}, Left},
    {"LEARN", {5, 10}, Up},
    {"LOGO", {5, 10}, Left},
    {"CAPTURE", {4, 1}, Right},
    {"HALF", {4, 8}, Up, {.colour = ink::lilac}},
    {"HOLD", {6, 10}, Left, {.colour = ink::lilac}},
    {"CLICK", {3, 1}, Right, {.colour = ink::blue}},
    {"RANK", {9, 10}, Left, {.colour = ink::rose}},
    {"LIFE", {6, 4}, Left, {.colour = ink::coral}},
};
// Words may share cells, so changing one letter can break several. The N at row 8, column 3 is the
// first letter of NUMBER and the third of SINGLE, which rises from (10, 1).
constexpr Level level{
    .number = "05",
    .layout = hardLayout,
    .letters = {"WOLLOFAFKN",
                "MODEERFLMR",
                "CLICKDMALA",
                "CAPTUREHOE",
                "ESAELEOGOL",
                "EFILLLDLOH",
                "KPNGORWXSU",
                "VDNUMBERDV",
                "MINGLEKNAR",
                "SFGTENIBAC"},
    .words = words,
    .again = hard5::scene,
    .next = mainMenu,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

hard5::hard5() : ScreenClass(level) {}

}  // namespace wordsearch
