// The rounds that play the game and measure it: each starts a fresh game at one size and plays it
// through every kind of screen change, timing each tap to its new picture, the fades, the finish
// panel's slide, the clock's first second, a window grown a few per cent (in a game of its own on
// one processor too), how often the game wakes after a change of size, and the game at rest.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/window/geometry.h"
#include "bench/window/results.h"
#include "bench/window/screen.h"
#include "bench/window/timing.h"

namespace wordsearch::watcher {

struct Options {
    std::string game;
    std::string bare;
    std::vector<std::string> pictures;
    std::string gtk;
    std::string log = "/dev/null";  // where the programs' own output goes
    std::string deepDisplay;        // a display of 30-bit colour, to compare with this one
    int rounds = 5;
    Duration idle = 10s;
};

// One fresh game at one size, played through every kind of screen change, twice.
void playRound(Viewer& viewer, Results& results, const Options& options, Size size);

// One fresh game at one size, for what its screen's depth costs: a grow, taps and a drag's frames,
// each figure's name after `prefix`.
void compareRound(Viewer& viewer, Results& results, const Options& options, Size size,
                  const std::string& prefix);

// From the start of a program to its window's whole first picture, and the window's size.
std::pair<double, Size> firstPicture(Viewer& viewer, const std::vector<std::string>& command,
                                     const std::string& log);

}  // namespace wordsearch::watcher
