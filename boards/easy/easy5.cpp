/*
 * Holds the last easy level as compile-time data; its next board is medium1, which is why the
 * medium header is included.
 */
#include "boards/easy/easy.h"
#include "boards/medium/medium.h"

namespace wordsearch {
namespace {

// clang-format off
constexpr Word words[] = {
    {"BALL", {5, 5}, Left},
    {"COIN", {4, 5}, Up},
    {"CHAT", {1, 4}, Left},
    {"CALL", {5, 1}, Up},
    {"LOW", {4, 2}, UpRight},
    {"ADD", {4, 1}, UpRight},
    {"DEW", {4, 4}, Up},
    {"LAD", {4, 2}, Right},
};
// LOW and LAD both start from the L at {4, 2}; LOW climbs through {3, 3} to {2, 4}, where its W is
// also the W of DEW.
constexpr Level level{
    .number = "05",
    .layout = easyLayout,
    .letters = {"TAHCN",
                "LXDWI",
                "LDOEO",
                "ALADC",
                "CLLAB"},
    .words = words,
    .again = easy5::scene,
    .next = medium1::scene,
    .hitOrder = HitOrder::MarkLast,
};
// clang-format on
static_assert(everyWordLiesOnItsPath(level));

}  // namespace

easy5::easy5() : ScreenClass(level) {}

}  // namespace wordsearch
