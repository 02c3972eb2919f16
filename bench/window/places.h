// Where the game shows what the watcher taps, drags and looks at, in design units: its buttons, the
// words of easy level 1, the finish panel's sliding buttons, and the squares read on every screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bench/window/geometry.h"

namespace wordsearch::watcher {

// The places of the game, in design units.
namespace places {
inline constexpr Point menuPlay{384, 465.45};
inline constexpr Point menuHelp{384, 341.3};
inline constexpr Point helpPlay{384, 465.45};
inline constexpr std::array<Point, 3> difficulty{{{384, 731.4}, {384, 602.4}, {384, 465.45}}};
inline constexpr Point levelOne{384, 764.2};
inline constexpr std::array<Point, 3> boardMenu{{{384, 957}, {384, 975.2}, {384, 991.3}}};
inline constexpr Point easySeconds{274.3, 957};

// Where the finish panel's buttons slide from and to.
struct Slide {
    const char* name;
    Point from;
    Point to;
};
inline constexpr std::array<Slide, 3> slides{{{"next level", {384, 20.5}, {387.2, 532.5}},
                                              {"replay", {768, 532.5}, {387.2, 414.3}},
                                              {"menu", {384, 20.5}, {387.2, 290}}}};

// The eight words of easy level 1, each from its first letter to its last.
inline constexpr std::array<std::array<Point, 3>, 8> easyOneWords{{
    {{{128, 813}, {256, 813}, {384, 813}}},  // CAT
    {{{256, 706}, {384, 706}, {512, 706}}},  // WAY
    {{{384, 602}, {512, 602}, {640, 602}}},  // SEA
    {{{256, 497}, {384, 497}, {512, 497}}},  // MAT
    {{{128, 394}, {256, 394}, {384, 394}}},  // MUD
    {{{640, 602}, {640, 706}, {640, 813}}},  // ANT
    {{{128, 706}, {128, 602}, {128, 497}}},  // SUN
    {{{384, 394}, {512, 394}, {640, 394}}},  // DOT
}};
}  // namespace places

inline const std::array<std::string, 3> difficulties{"easy", "medium", "hard"};

// The squares read on every screen: away from the board's clock, spread over the window.
inline const std::vector<Point> everywhere{{96, 120},  {384, 120}, {672, 120}, {96, 330},
                                           {384, 330}, {672, 330}, {96, 560},  {384, 560},
                                           {672, 560}, {96, 800},  {384, 800}, {672, 800}};
// Those of them clear of the finish panel's sliding buttons.
inline const std::vector<Point> besideSlide{{96, 120}, {672, 120}, {96, 330},  {672, 330},
                                            {96, 560}, {96, 800},  {384, 800}, {672, 800}};

}  // namespace wordsearch::watcher
