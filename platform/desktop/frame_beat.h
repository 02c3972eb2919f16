// When the frame loop paints and how long it may rest: frames keep their beat, and one that is
// owed is painted as it falls due, though nothing else happens meanwhile.
#pragma once

#include <chrono>
#include <optional>

#include "engine/geometry.h"

namespace wordsearch {

class FrameBeat {
public:
    using Clock = std::chrono::steady_clock;

    /// Whether a frame that is owed may be painted at `now`; if so, the beat counts it painted.
    bool takeFrame(Clock::time_point now, Duration interval);
    /// When the loop is to wake at the latest, for the next tick (if any) or the frame owed; none
    /// where it may rest until the next event.
    std::optional<Clock::time_point> wakeAt(std::optional<Clock::time_point> tick,
                                            bool frameOwed) const;

private:
    Clock::time_point nextFrame_;
};

}  // namespace wordsearch
