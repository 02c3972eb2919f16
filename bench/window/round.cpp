#include "bench/window/round.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "bench/window/child.h"
#include "bench/window/places.h"
#include "bench/window/probes.h"
#include "bench/window/track.h"

namespace wordsearch::watcher {
namespace {

// One fresh game at one size, played through every kind of screen change, twice.
class Round {
public:
    Round(Viewer& viewer, Results& results, const Options& options, Size size,
          std::string prefix = "")
        : viewer_(viewer),
          results_(results),
          options_(options),
          size_(size),
          prefix_(std::move(prefix)) {}

    void play() {
        Child game({options_.game}, options_.log);
        meet(game);
        grow();

        // A failure says where it came.
        const auto named = [this](const auto& steps) {
            try {
                steps();
            } catch (const std::runtime_error& failure) {
                throw std::runtime_error(step_ + " at " + size_.name() + ": " + failure.what());
            }
        };
        named([this] {
            tour(true);
            tour(false);
            wakes("grow", grown());
            wakes("resize within one density", shrunk());
        });
        endWithAKey(game, "");
        named([this] { growOnOneCore(); });
    }

    // What the screen's depth costs: a grow, the taps to easy board 1 and back, and a drag's frame
    // on each of its words, from a second visit of each screen on.
    void compare() {
        Child game({options_.game}, options_.log);
        meet(game);
        grow();
        try {
            for (const bool measured : {false, true}) {
                toEasyBoard(false);
                if (measured) dragFrames();
                tap(places::boardMenu[0], "easy board->menu");
            }
        } catch (const std::runtime_error& failure) {
            throw std::runtime_error(prefix_ + step_ + " at " + size_.name() + ": " +
                                     failure.what());
        }
        endWithAKey(game, "");
    }

private:
    // A fresh game's window: found, on its first picture, and at the round's size.
    void meet(const Child& game) {
        pid_ = game.pid();
        viewer_.follow(pid_);
        Watch(viewer_, areasOf(everywhere, viewer_.size())).settle(game.started(), false);
        if (viewer_.size() != size_) resizeTo(size_, true);
    }

    // A key on the main menu, which ends the game; `how` names the game where it does not.
    void endWithAKey(Child& game, const std::string& how) {
        viewer_.awaitStill();
        viewer_.key();
        if (!game.ended(std::chrono::ceil<std::chrono::milliseconds>(patience))) {
            results_.oddities.insert("a key on the main menu did not end the game" + how);
        }
    }

    // On each word of easy level 1: from a move of the finger to the word's second letter, one
    // motion that brings one frame, to that frame's picture of the stroke; then the finger goes
    // back to the first letter and lifts, which finds no word.
    void dragFrames() {
        step_ = "a drag's frame";
        for (const auto& letters : places::easyOneWords) {
            // As a player's finger, which lands beside the letter's middle and rests.
            viewer_.moveTo({letters[0].x - 5, letters[0].y});
            viewer_.awaitStill();
            viewer_.button(true);
            viewer_.awaitStill();
            viewer_.moveTo(letters[0]);
            viewer_.awaitStill();
            const Point middle{(letters[0].x + letters[1].x) / 2,
                               (letters[0].y + letters[1].y) / 2};
            Watch watch(viewer_, areasOf({middle, letters[1]}, size_));
            viewer_.moveTo(letters[1]);
            const Instant moved = SteadyClock::now();
            watch.settle(moved, true);
            results_.add(key("drag's frame"), msBetween(moved, watch.arrival(moved)));
            viewer_.moveTo(letters[0]);
            viewer_.awaitStill();
            viewer_.button(false);
        }
    }

    // Every kind of screen change, from the main menu back to it. The first time, also what the
    // game costs at rest.
    void tour(bool first) {
        toEasyBoard(true);
        solve();
        tap(places::slides[0].to, "finish panel->next level");
        fade("easy board->level select", "0.2 s");
        fade("level select->menu", "0.1 s");
        toBoard(1);
        tap(places::boardMenu[1], "medium board->menu");
        toBoard(2);
        if (first) {
            results_.add(key("memory on hard board 1"), residentMiB(pid_));
            idle("hard board 1");
        }
        tap(places::boardMenu[2], "hard board->menu");
        if (first) idle("main menu");
        toEasyBoard(false);
        solve();
        tap(places::slides[1].to, "finish panel->replay");
        solve();
        tap(places::slides[2].to, "finish panel->menu");
    }

    std::string key(const std::string& what) const { return prefix_ + what + " " + size_.name(); }

    // Whether this change is the first of its kind in this game.
    std::string visit(const std::string& change) {
        return seen_.insert(change).second ? ", first visit" : ", later";
    }

    void resizeTo(Size size, bool home) {
        viewer_.resize(size, home);
        Watch(viewer_, areasOf(everywhere, size)).settle(SteadyClock::now(), true);
        if (viewer_.size() != size) {
            throw std::runtime_error("the window is " + viewer_.size().name() + ", not " +
                                     size.name());
        }
    }

    // A few per cent larger: at 768 by 1024 past one pixel a unit, so that stand-ins show.
    Size grown() const { return size_.w == 768 ? Size{800, 1066} : Size{1580, 2106}; }
    // As much smaller, at the same pixels a unit.
    Size shrunk() const { return size_.w == 768 ? Size{736, 982} : Size{1492, 1990}; }

    // A window grown by a few per cent: from the request to its first frame at the new size, which
    // the game paints whole, and to the picture that it settles on.
    void grow(const std::string& how = "") {
        const Size larger = grown();
        viewer_.awaitStill();
        Watch watch(viewer_, areasOf(everywhere, larger));
        const Instant asked = SteadyClock::now();
        viewer_.resize(larger, false);
        std::optional<Instant> firstFrame;
        watch.settle(asked, true, [&](Instant at) {
            if (!firstFrame && viewer_.size() == larger) firstFrame = at;
        });
        if (viewer_.size() != larger) throw std::runtime_error("the window did not grow");
        const std::string name = prefix_ + "grow " + size_.name() + "->" + larger.name() + how;
        results_.add(name + ", request to its first frame", msBetween(asked, firstFrame.value()));
        results_.add(name + ", request to whole picture", msBetween(asked, watch.arrival(asked)));
        resizeTo(size_, false);
    }

    // The same grow in a fresh game that runs on one processor, its picture workers included, as
    // on a small device: what the frame waits for then competes with the frame itself.
    void growOnOneCore() {
        step_ = "the grow on one core";
        Child game({options_.game}, options_.log, 0);
        meet(game);
        // The game takes no event until it has read all its files, which on one processor takes a
        // good part of its first second: the grow comes after that, as a player's would.
        std::this_thread::sleep_until(game.started() + 1s);
        grow(" on one core");
        endWithAKey(game, " on one core");
    }

    // How often the game's main thread wakes in the second after the window changes size, counted
    // as its context switches, and how long it runs: a loop that polls shows in the second.
    // Meanwhile the watcher only counts frames, which costs the game nothing; then it lets the
    // window settle, and puts it back.
    void wakes(const std::string& change, Size to) {
        step_ = "the wakes after a " + change;
        viewer_.awaitStill();
        const ThreadRecord before = mainThread(pid_);
        viewer_.resize(to, false);
        viewer_.countFrames(1s);
        const ThreadRecord after = mainThread(pid_);
        Watch(viewer_, areasOf(everywhere, to)).settle(SteadyClock::now(), false);
        if (viewer_.size() != to) throw std::runtime_error("the window is not " + to.name());
        const std::string name = "wakes after " + change + " " + size_.name() + "->" + to.name();
        results_.add(name, static_cast<double>(after.switches - before.switches));
        results_.add(name + " running", after.runMs - before.runMs);
        resizeTo(size_, false);
    }

    // Clicks a place, and notes how long from the release until the next screen's whole picture.
    // Returns when that picture arrived.
    Instant tap(Point place, const std::string& change) {
        step_ = "tap " + change;
        viewer_.moveTo(place);
        viewer_.awaitStill();
        viewer_.button(true);
        viewer_.awaitStill();
        Watch watch(viewer_, areasOf(everywhere, size_));
        const Instant released = viewer_.button(false);
        watch.settle(released, true);
        const Instant arrived = watch.arrival(released);
        results_.add(key("tap " + change) + visit(change), msBetween(released, arrived));
        return arrived;
    }

    void toEasyBoard(bool viaHelp) {
        if (viaHelp) {
            tap(places::menuHelp, "menu->help");
            tap(places::helpPlay, "help->level select");
        } else {
            tap(places::menuPlay, "menu->level select");
        }
        tap(places::difficulty[0], "level select->easy panel");
        const bool first = !seen_.contains("easy panel->easy 1");
        const Instant shown = tap(places::levelOne, "easy panel->easy 1");
        if (first) clockSecond(shown);
    }

    void toBoard(int difficulty) {
        const std::string& name = difficulties[difficulty];
        tap(places::menuPlay, "menu->level select");
        tap(places::difficulty[difficulty], "level select->" + name + " panel");
        tap(places::levelOne, name + " panel->" + name + " 1");
    }

    // The clock's first second: from the board's first picture to "01", less the tick that shows
    // "00" again.
    void clockSecond(Instant shown) {
        step_ = "the clock";
        Watch clock(viewer_, {around(places::easySeconds, size_, 40)});
        const Instant deadline = shown + patience;
        while (!clock.sweep()) {
            if (SteadyClock::now() > deadline) throw std::runtime_error("the clock did not move");
        }
        results_.add(key("clock's first second"), msBetween(shown, clock.arrival(shown)) - 1000);
    }

    // Drags across each word of easy level 1; the last release brings the finish panel.
    void solve() {
        step_ = "solving easy 1";
        const std::string visited = visit("finish panel");
        for (std::size_t word = 0; word < places::easyOneWords.size(); ++word) {
            const auto& letters = places::easyOneWords[word];
            viewer_.moveTo({letters[0].x - 5, letters[0].y});
            viewer_.awaitStill();
            viewer_.button(true);
            // The finger rests before it slides, as a player's does: the game sometimes loses a
            // whole drag whose moves come at once after the press.
            viewer_.awaitStill();
            Point at{letters[0].x - 5, letters[0].y};
            for (const Point& letter : letters) {
                for (int step = 1; step <= 8; ++step) {
                    viewer_.moveTo(
                        {at.x + (letter.x - at.x) * step / 8, at.y + (letter.y - at.y) * step / 8});
                }
                at = letter;
            }
            viewer_.awaitStill();
            if (word + 1 < places::easyOneWords.size()) {
                viewer_.button(false);
                continue;
            }
            finish(visited);
        }
    }

    // The last release: how soon the finish panel shows, and how its buttons slide in.
    void finish(const std::string& visited) {
        const auto beside = areasOf(besideSlide, size_);
        std::vector<Track> tracks;
        tracks.reserve(places::slides.size());
        for (const auto& slide : places::slides) tracks.emplace_back(slide, size_);
        struct Frame {
            Instant at;
            std::vector<std::uint64_t> beside;
            std::vector<std::vector<std::int64_t>> paths;
        };
        auto take = [&](Instant at) {
            Frame frame{at, hashesOf(viewer_, beside), {}};
            for (const Track& track : tracks) frame.paths.push_back(track.read(viewer_));
            return frame;
        };

        std::vector<Frame> frames;
        Watch watch(viewer_, beside);
        const Instant released = viewer_.button(false);
        watch.settle(released, true, [&](Instant at) { frames.push_back(take(at)); });
        const Frame last = take(SteadyClock::now());
        // The panel's frames: from the first that shows it beside the buttons' paths.
        frames.erase(frames.begin(),
                     std::find_if(frames.begin(), frames.end(),
                                  [&](const Frame& f) { return f.beside == last.beside; }));
        if (frames.empty()) throw std::runtime_error("no frame showed the finish panel");
        results_.add(key("last release to finish panel") + visited,
                     msBetween(released, frames[0].at));

        // Where along its path each button stands in each frame, if no other covers it.
        std::vector<std::vector<std::optional<double>>> where(frames.size());
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                where[frame].push_back(tracks[i].find(frames[frame].paths[i], last.paths[i]));
            }
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string name = key(std::string("slide ") + places::slides[i].name);
            results_.series(name + " x");
            if (!where[0][i]) continue;
            const Point start = tracks[i].at(*where[0][i]);
            results_.add(name + " x", start.x);
            results_.add(name + " y", start.y);
        }
        auto placed = [&](std::size_t frame) {
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                const auto& at = where[frame][i];
                if (!at || std::abs(*at - tracks[i].arrive()) > 1) return false;
            }
            return true;
        };
        std::size_t arrived = frames.size();
        while (arrived > 0 && placed(arrived - 1)) --arrived;
        if (arrived == frames.size()) throw std::runtime_error("the buttons never came to rest");
        double step = 0;
        double gap = 0;
        for (std::size_t frame = 1; frame <= arrived; ++frame) {
            gap = std::max(gap, msBetween(frames[frame - 1].at, frames[frame].at));
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (!where[frame][i] || !where[frame - 1][i]) continue;
                const Point a = tracks[i].at(*where[frame - 1][i]);
                const Point b = tracks[i].at(*where[frame][i]);
                step = std::max(step, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        results_.add(key("slide arrives"), msBetween(frames[0].at, frames[arrived].at));
        results_.add(key("slide frames"), static_cast<double>(arrived + 1));
        results_.add(key("slide largest step"), step);
        results_.add(key("slide longest gap"), gap);
    }

    // A key on a screen that fades to the next: each frame, the darkest, the end.
    void fade(const std::string& change, const std::string& length) {
        step_ = "fade " + change;
        const auto areas = areasOf(everywhere, size_);
        viewer_.awaitStill();
        struct Frame {
            Instant at;
            std::vector<std::uint64_t> hashes;
            double luma = 0;
        };
        std::vector<Frame> frames;
        Watch watch(viewer_, areas);
        const Instant released = viewer_.key();
        watch.settle(released, true, [&](Instant at) {
            Frame& frame = frames.emplace_back(Frame{at, {}, 0});
            for (const Area& area : areas) {
                const Look seen = look(viewer_, area);
                frame.hashes.push_back(seen.hash);
                frame.luma += seen.luma / static_cast<double>(areas.size());
            }
        });
        auto end = std::find_if(frames.begin(), frames.end(),
                                [&](const Frame& frame) { return frame.hashes == watch.hashes(); });
        if (end == frames.end()) throw std::runtime_error("no frame showed the end of the fade");
        ++end;
        const auto darkest = std::min_element(
            frames.begin(), end, [](const Frame& a, const Frame& b) { return a.luma < b.luma; });
        const std::string name =
            key("fade " + change + " (" + length + ")") + visit("fade " + change);
        results_.add(name + " frames", static_cast<double>(end - frames.begin()));
        results_.add(name + " darkest", msBetween(released, darkest->at));
        results_.add(name + " done", msBetween(released, (end - 1)->at));
        if (!results_.frameTimes.contains(name)) {
            std::string times;
            for (auto frame = frames.begin(); frame != end; ++frame) {
                times += format(" %.1f", msBetween(released, frame->at));
            }
            results_.frameTimes[name] = times;
        }
    }

    // Left alone: the frames it shows, and the processor time it takes.
    void idle(const std::string& screen) {
        viewer_.awaitStill();
        const double before = cpuSeconds(pid_);
        const Instant from = SteadyClock::now();
        const int frames = viewer_.countFrames(options_.idle);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - from).count();
        results_.add(key("idle on " + screen) + " frames", frames);
        results_.add(key("idle on " + screen) + " cpu",
                     (cpuSeconds(pid_) - before) / seconds * 100);
    }

    Viewer& viewer_;
    Results& results_;
    const Options& options_;
    Size size_;
    // Before the name of each figure.
    std::string prefix_;
    pid_t pid_ = 0;
    std::set<std::string> seen_;
    std::string step_ = "the start";
};

}  // namespace

void playRound(Viewer& viewer, Results& results, const Options& options, Size size) {
    Round(viewer, results, options, size).play();
}

void compareRound(Viewer& viewer, Results& results, const Options& options, Size size,
                  const std::string& prefix) {
    Round(viewer, results, options, size, prefix).compare();
}

// From the start of a program to its window's whole first picture, and the window's size.
std::pair<double, Size> firstPicture(Viewer& viewer, const std::vector<std::string>& command,
                                     const std::string& log) {
    Child program(command, log);
    viewer.follow(program.pid());
    const Instant found = SteadyClock::now();
    const Size size = viewer.size();
    Watch watch(viewer, areasOf(everywhere, size));
    watch.settle(found, false);
    const double taken = msBetween(program.started(), watch.arrival(found));
    program.stop();
    return {taken, size};
}

}  // namespace wordsearch::watcher
