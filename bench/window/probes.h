// Telling when a picture has arrived: a few small squares of the window, read over and over, each
// remembering when it last began to show something new, while the window's frames are counted.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "bench/window/geometry.h"
#include "bench/window/screen.h"
#include "bench/window/timing.h"

namespace wordsearch::watcher {

// A small square of the window, and when it last began to show something new.
struct Probe {
    Area area;
    std::uint64_t shows = 0;  // A hash of its pixels; 0 while it cannot be read.
    Instant since;
    bool changed = false;
};

struct Look {
    std::uint64_t hash = 0;
    double luma = 0;
};

Look look(Viewer& viewer, const Area& area);

std::vector<std::uint64_t> hashesOf(Viewer& viewer, const std::vector<Area>& areas);

// The small squares around places of the game.
std::vector<Area> areasOf(const std::vector<Point>& places, Size size);

// Reads its probes over and over, and says when the picture they see arrived.
class Watch {
public:
    Watch(Viewer& viewer, const std::vector<Area>& areas);

    // Reads every probe once; says whether any shows something new.
    bool sweep();

    // Reads until neither a probe nor the window has changed for a while, calling `onFrame` as each
    // frame comes. With `expectChange`, the screen is not settled before a probe has changed.
    void settle(Instant from, bool expectChange, const std::function<void(Instant)>& onFrame = {});

    // The earliest time from which every probe has shown what it shows now.
    Instant arrival(Instant from) const;

    std::vector<std::uint64_t> hashes() const;

private:
    Viewer& viewer_;
    std::vector<Probe> probes_;
};

}  // namespace wordsearch::watcher
