// Plays a program in its real window, as a player would, and prints what the player feels: how soon
// each tap brings the next picture, how the fades and the finish panel's slide run, how the board's
// clock keeps time, how soon a program shows its first picture, how it meets a window that grows,
// and what the game costs at rest; and, given a display of 30-bit colour, what a grow, a tap and a
// drag's frame cost there beside this one.
// It knows the game only through the window: it reads a few small squares of it thousands of times
// a second, counts the window's updates, and sends real pointer and key events.
//
// Where things are: screen.h reads the X screen (the connection, squares of the window, its frames,
// the fake input); probes.h tells when a picture has arrived; child.h runs the played programs and
// reads /proc; round.cpp plays the rounds and measures each change, fade, slide and grow; places.h
// and track.h hold the game's places and the slide's track; printer.cpp prints the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/window/printer.h"
#include "bench/window/results.h"
#include "bench/window/round.h"
#include "bench/window/screen.h"

namespace wordsearch::watcher {
namespace {

// Runs one measure; one that cannot be had, as on a machine too busy for the window to settle in
// time, is said and left out, and the run goes on. Says whether it was had.
bool measure(Results& results, const std::string& what, const std::function<void()>& steps) {
    try {
        steps();
        return true;
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "window_watcher: could not measure %s: %s; going on\n", what.c_str(),
                     failure.what());
        results.unmeasured.push_back(what + ": " + failure.what());
        return false;
    }
}

// The same games on this display and on one of 30-bit colour, in turn, for what the depth costs.
int compareDepths(Viewer& viewer, Results& results, Printer& printer, const Options& options) {
    int measured = 0;
    const char* const named = std::getenv("DISPLAY");
    const std::string display = named ? named : "";
    Viewer deep(options.deepDisplay.c_str());
    for (const Size size : {Size{768, 1024}, Size{1536, 2048}}) {
        for (int round = 0; round < options.rounds; ++round) {
            std::fprintf(stderr, "round %d of %d at %s, at 24 bits and at 30\n", round + 1,
                         options.rounds, size.name().c_str());
            const std::string which = format(" round %d at ", round + 1) + size.name();
            measured += measure(results, "24 bits," + which, [&] {
                compareRound(viewer, results, options, size, "at 24 bits: ");
            });
            // The game finds its display where every program does.
            setenv("DISPLAY", options.deepDisplay.c_str(), 1);
            measured += measure(results, "30 bits," + which, [&] {
                compareRound(deep, results, options, size, "at 30 bits: ");
            });
            setenv("DISPLAY", display.c_str(), 1);
        }
        printer.depths(size);
    }
    return measured;
}

// Says how many of the game's rounds were measured.
int run(const Options& options) {
    int measured = 0;
    Viewer viewer;
    Results results;
    Printer printer(results);

    // Start-up, each program in turn.
    std::vector<std::pair<std::string, std::vector<std::string>>> programs{
        {"the game", {options.game}}};
    for (const std::string& picture : options.pictures) {
        programs.push_back({"bare SDL+Cairo peer", {options.bare, picture}});
    }
    if (!options.gtk.empty()) programs.push_back({"GTK puzzle " + options.gtk, {options.gtk}});
    std::vector<std::string> names;
    for (int round = 0; round < options.rounds; ++round) {
        for (const auto& [named, started] : programs) {
            // Named, since a lambda may not capture a structured binding here.
            const std::string& what = named;
            const std::vector<std::string>& command = started;
            measure(results, "the start of " + what, [&] {
                const auto [taken, size] = firstPicture(viewer, command, options.log);
                const std::string name = "start to first picture, " + what + " " + size.name();
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                }
                results.add(name, taken);
            });
        }
    }
    for (const std::string& name : names)
        printer.line(name + ": " + printer.value(name, "%.1f ms"));

    for (const Size size : {Size{768, 1024}, Size{1536, 2048}}) {
        for (int round = 0; round < options.rounds; ++round) {
            std::fprintf(stderr, "round %d of %d at %s\n", round + 1, options.rounds,
                         size.name().c_str());
            measured += measure(results, format("round %d at ", round + 1) + size.name(),
                                [&] { playRound(viewer, results, options, size); });
        }
        printer.size(size, options.idle);
    }
    if (!options.deepDisplay.empty()) measured += compareDepths(viewer, results, printer, options);
    for (const std::string& oddity : results.oddities) std::printf("odd: %s\n", oddity.c_str());
    for (const std::string& left : results.unmeasured)
        std::printf("not measured: %s\n", left.c_str());
    return measured;
}

}  // namespace
}  // namespace wordsearch::watcher

int main(int argc, char** argv) {
    wordsearch::watcher::Options options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool understood = true;
    for (std::size_t i = 0; i < args.size() && understood; ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--quick") {
            options.rounds = 1;
            options.idle = std::chrono::seconds(3);
        } else if (args[i] == "--game" && hasValue) {
            options.game = args[++i];
        } else if (args[i] == "--bare" && hasValue) {
            options.bare = args[++i];
        } else if (args[i] == "--picture" && hasValue) {
            options.pictures.push_back(args[++i]);
        } else if (args[i] == "--gtk" && hasValue) {
            options.gtk = args[++i];
        } else if (args[i] == "--deep" && hasValue) {
            options.deepDisplay = args[++i];
        } else if (args[i] == "--log" && hasValue) {
            options.log = args[++i];
        } else {
            understood = false;
        }
    }
    if (!understood || options.game.empty()) {
        std::fprintf(stderr,
                     "usage: window_watcher [--quick] --game GAME [--bare BARE --picture PNG...] "
                     "[--gtk PROGRAM] [--deep DISPLAY] [--log FILE]\n");
        return 2;
    }
    try {
        // A game that plays nowhere is a failure, where one measure missed is not.
        if (wordsearch::watcher::run(options) > 0) return EXIT_SUCCESS;
        std::fprintf(stderr, "window_watcher: nothing could be measured\n");
        return EXIT_FAILURE;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "window_watcher: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
