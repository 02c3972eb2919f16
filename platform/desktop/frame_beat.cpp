#include "platform/desktop/frame_beat.h"

#include <algorithm>

namespace wordsearch {

bool FrameBeat::takeFrame(Clock::time_point now, Duration interval) {
    if (now < nextFrame_) return false;
    // Frames in a row keep their beat, though each wait ends a little late.
    nextFrame_ = (now - nextFrame_ < interval ? nextFrame_ : now) + interval;
    return true;
}

std::optional<FrameBeat::Clock::time_point> FrameBeat::wakeAt(std::optional<Clock::time_point> tick,
                                                              bool frameOwed) const {
    if (!tick && !frameOwed) return std::nullopt;
    // What a tick changes is shown at the next frame, and no sooner.
    return std::max(tick.value_or(nextFrame_), nextFrame_);
}

}  // namespace wordsearch
