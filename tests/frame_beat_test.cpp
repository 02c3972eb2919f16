// When the frame loop paints, with time driven by hand.
#include "platform/desktop/frame_beat.h"

#include "tests/game_test.h"

namespace wordsearch {
namespace {

constexpr Duration interval = std::chrono::milliseconds(16);
const FrameBeat::Clock::time_point start{std::chrono::seconds(100)};

TEST(FrameBeat, FramesKeepTheirBeatAndAnOwedOneIsPaintedAsItFallsDue) {
    FrameBeat beat;
    ASSERT_TRUE(beat.takeFrame(start, interval));
    EXPECT_EQ(beat.wakeAt(std::nullopt, false), std::nullopt) << "nothing to do: rest";
    EXPECT_FALSE(beat.takeFrame(start + interval / 2, interval)) << "not yet due";
    EXPECT_EQ(beat.wakeAt(std::nullopt, true), start + interval) << "owed: wake as it falls due";
    // The wake time is the later of the tick and the next frame: a tick at 4 ms waits for the
    // frame at 16 ms, while the one below at 48 ms is kept as it is.
    EXPECT_EQ(beat.wakeAt(start + interval / 4, false), start + interval)
        << "a tick is shown at the next frame";
    EXPECT_EQ(beat.wakeAt(start + 3 * interval, true), start + 3 * interval);
    EXPECT_TRUE(beat.takeFrame(start + interval + interval / 8, interval)) << "a little late";
    // The frame came at 18 ms, yet the next is due at 32 ms, not 34, so that lateness does not add
    // up.
    EXPECT_EQ(beat.wakeAt(std::nullopt, true), start + 2 * interval) << "the beat is kept";
    EXPECT_TRUE(beat.takeFrame(start + 10 * interval, interval)) << "after a rest";
    EXPECT_EQ(beat.wakeAt(std::nullopt, true), start + 11 * interval) << "beating from then";
}

}  // namespace
}  // namespace wordsearch
