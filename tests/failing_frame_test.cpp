// Frames that fail part way, as they do short of memory: whatever fails, nothing of the frame runs
// on into memory that it freed (the address sanitizer would say so), and the next frame is whole.
// A program of its own, since it makes allocations on the game's thread fail at will.
#include <new>
#include <string_view>

#include "tests/failing_allocation.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

// Sizes whose pictures are scaled in several bands, and a frame of each, painted whole.
constexpr Size sizes[] = {{1000, 1333}, {900, 1200}};

std::vector<std::uint32_t> painted(Size size) {
    GameDriver game;
    game.controller().resize(size);
    game.paint();
    return game.screen();
}

// Every allocation of a frame fails in turn: on the way to its pictures, halfway through posting
// their bands, or as it paints.
TEST(FailingFrames, AFrameThatFailsAnywhereLeavesNothingBehind) {
    const std::vector<std::uint32_t> whole[] = {painted(sizes[0]), painted(sizes[1])};
    GameDriver game;
    for (long count = 1;; ++count) {
        const Size size = sizes[count % 2];
        game.controller().resize(size);
        bool failed = false;
        {
            const FailingAllocation failing(count);
            try {
                game.paint();
            } catch (const std::bad_alloc&) {
                failed = true;
            } catch (const AssetError& error) {
                failed = std::string_view(error.what()).ends_with(": out of memory");
            }
            if (!failed) {
                ASSERT_FALSE(FailingAllocation::came()) << "a failure went unreported";
                break;
            }
        }
        game.paint();
        ASSERT_EQ(game.screen(), whole[count % 2]) << "after allocation " << count << " failed";
    }
}

// The window readies a frame, then cannot make the surface to paint it on, and the game ends while
// its pictures are being scaled into memory that goes with it.
TEST(FailingFrames, AGameThatEndsWhileItsPicturesAreScaledWaitsForThem) {
    for (int round = 0; round < 5; ++round) {
        GameDriver game;
        game.controller().resize({3000, 4000});
        game.prepare();
    }
}

}  // namespace
}  // namespace wordsearch
