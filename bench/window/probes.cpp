/*
 * Tells when a picture has arrived by hashing small squares of the window repeatedly and noting
 * when each hash last changed. A Watch takes its first readings as it is built, so only what
 * changes after that counts as new. settle sweeps the probes until they and the window's frames
 * have been quiet long enough; arrival and hashes then report what the sweeps recorded, without
 * reading the window again.
 */
#include "bench/window/probes.h"

#include <algorithm>
#include <stdexcept>

namespace wordsearch::watcher {
namespace {

double lumaOf(std::uint32_t pixel) {
    return 0.299 * ((pixel >> 16) & 0xff) + 0.587 * ((pixel >> 8) & 0xff) + 0.114 * (pixel & 0xff);
}

}  // namespace

Look look(Viewer& viewer, const Area& area) {
    const auto picture = viewer.read(area);
    if (!picture) return {};
    Look seen{14695981039346656037ULL, 0};
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const std::uint32_t pixel = picture->at(x, y);
            // Each step builds on the last, so the same pixels in another order give another hash.
            seen.hash = (seen.hash ^ pixel) * 1099511628211ULL;
            seen.luma += lumaOf(pixel);
        }
    }
    seen.luma /= picture->width() * picture->height();
    return seen;
}

std::vector<std::uint64_t> hashesOf(Viewer& viewer, const std::vector<Area>& areas) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(areas.size());
    for (const Area& area : areas) hashes.push_back(look(viewer, area).hash);
    return hashes;
}

std::vector<Area> areasOf(const std::vector<Point>& places, Size size) {
    std::vector<Area> areas;
    areas.reserve(places.size());
    for (const Point& place : places) areas.push_back(around(place, size));
    return areas;
}

Watch::Watch(Viewer& viewer, const std::vector<Area>& areas) : viewer_(viewer) {
    for (const Area& area : areas) {
        probes_.push_back({area, look(viewer_, area).hash, SteadyClock::now(), false});
    }
}

bool Watch::sweep() {
    bool any = false;
    // Goes on after a change is found, so that each probe gets its own time.
    for (Probe& probe : probes_) {
        const std::uint64_t seen = look(viewer_, probe.area).hash;
        if (seen == probe.shows) continue;
        probe = {probe.area, seen, SteadyClock::now(), true};
        any = true;
    }
    return any;
}

void Watch::settle(Instant from, bool expectChange, const std::function<void(Instant)>& onFrame) {
    Instant lastChange = from;
    bool changed = false;
    // Counted from now: `from` may lie well back, as far as a program's start.
    const Instant deadline = SteadyClock::now() + patience;
    for (;;) {
        const Instant now = SteadyClock::now();
        if (sweep()) {
            lastChange = now;
            changed = true;
        }
        for (int count = viewer_.drain(); count > 0; --count) {
            // New frames stand at the end of the list and are passed oldest first: 3 new ones
            // among 10 are those at 7, 8 and 9.
            if (onFrame) onFrame(*(viewer_.frames().end() - count));
        }
        const auto& frames = viewer_.frames();
        // Frames older than `from` do not count towards the quiet time.
        const Instant lastFrame = frames.empty() ? from : std::max(from, frames.back());
        if ((changed || !expectChange) && now - std::max(lastChange, lastFrame) >= settled) {
            return;
        }
        if (now > deadline) throw std::runtime_error("the window never settled");
    }
}

// The latest change among the probes: with changes at 30 and 45 ms and a third probe unchanged, 45
// ms. If none changed, it is `from` itself.
Instant Watch::arrival(Instant from) const {
    Instant last = from;
    for (const Probe& probe : probes_) {
        if (probe.changed) last = std::max(last, probe.since);
    }
    return last;
}

std::vector<std::uint64_t> Watch::hashes() const {
    std::vector<std::uint64_t> hashes;
    for (const Probe& probe : probes_) hashes.push_back(probe.shows);
    return hashes;
}

}  // namespace wordsearch::watcher
