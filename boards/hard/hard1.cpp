/*
 * Holds the first hard level as compile-time data, on a layout adjusted for this level alone, and
 * passes it to the board.
 */
#include "boards/hard/hard.h"

namespace wordsearch {
namespace {

// The places are built anew for one change, the middle row's height going from 5.4 to 5.5; the two
// badges shift sideways.
constexpr Layout layout = hardLayout.with([](Layout& own) {
    own.header.clockBadge.place = at(5.3, 1.033);
    own.header.levelBadge.place = at(1.24, 1.033);
    own.words.places = inRows(hardWordColumns, {4.5, 5.5, 7});
});

// clang-format off
constexpr Word words[] = {
    {"FUN", {10, 10}, UpLeft},
    {"FIGHT", {10, 10}, Up},
    {"ATE", {3, 8}, UpRight},
    {"RAIN", {4, 1}, Up},
    {"RIVER", {10, 5}, Left},
    {"RUN", {3, 7}, UpRight},
    {"SUCCESS", {7, 1}, UpRight},
    {"SOFT", {2, 6}, Down},
    {"DUCK", {8, 4}, Left},
    {"NIGHT", {1, 1}, Right},
    {"WEBSITE", {10, 7}, Up, {.colour = ink::lilac}},
    {"MUD", {4, 10}, Left, {.colour = ink::lilac}},
    {"CAT", {6, 8}, Right, {.colour = ink::indigo}},
    {"VAN", {6, 5}, Left, {.colour = ink::coral}},
    {"BEAUTY", {6, 1}, UpRight, {.colour = ink::yellow}},
};
// FUN and FIGHT share the F at {10, 10}, one running up and left, the other straight up. WEBSITE,
// in slot 10, is the first word past the layout's ten named colours, so it and the four after it
// bring their own.
constexpr Level level{
    .number = "01",
    .layout = layout,
    .letters = {"NIGHTYSXNE",
                "IBDETSVUTF",
                "AMQUEORAID",
                "RRACCFEDUM",
                "SECWMTTWNO",
                "BUNAVZICAT",
                "SGJKHRSODH",
                "KCUDXKBNMG",
                "PSTMVNESUI",
                "REVIRLWTVF"},
    .words = words,
    .again = hard1::scene,
    .next = hard2::scene,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

hard1::hard1() : ScreenClass(level) {}

}  // namespace wordsearch
