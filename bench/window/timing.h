// The watcher's clock, and how long it lets a window be quiet before it counts as resting.
#pragma once

#include <chrono>

namespace wordsearch::watcher {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using Instant = SteadyClock::time_point;
using Duration = SteadyClock::duration;

// How long nothing may change before a screen counts as settled.
inline constexpr Duration settled = 400ms;
// How long nothing may change before the next input goes out.
inline constexpr Duration still = 50ms;
// How long a wait for the window lasts before what it waits for counts as not measured: several
// times the slowest seen on a machine whose every core is busy.
inline constexpr Duration patience = 120s;

inline double msBetween(Instant from, Instant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace wordsearch::watcher
