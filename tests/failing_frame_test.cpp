// Frames that fail part way, as they do short of memory: whatever fails, nothing of the frame runs
// on into memory that it freed (the address sanitizer would say so), and the next frame is whole;
// a 30-bit frame too, whose bands write into the window's memory.
// A program of its own, since it makes allocations on the game's thread fail at will.
#include <sys/mman.h>

#include <new>
#include <string_view>

#include "platform/desktop/deep_colour.h"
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

// Pixels that go back to the system as they go, so that a band that ran on into them would fault at
// once, whatever the build.
class Mapped {
public:
    explicit Mapped(std::size_t pixels) : bytes_(pixels * 4) {
        void* const memory =
            mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        pixels_ = static_cast<std::uint32_t*>(memory);
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped() { munmap(pixels_, bytes_); }
    std::uint32_t* get() const { return pixels_; }

private:
    std::size_t bytes_;
    std::uint32_t* pixels_ = nullptr;
};

// Every allocation of a 30-bit frame's conversion fails in turn, most of them as its bands are
// posted while workers already convert the first ones: those under way end before the failure
// comes out, each band of the screen converted whole or not at all, and none writes on into the
// screen's memory once it is gone.
TEST(FailingFrames, AThirtyBitFrameThatFailsWaitsForTheBandsItBegan) {
    // Sixteen bands of 256 rows.
    constexpr int width = 1024;
    constexpr int bandRows = 256;
    constexpr int height = 16 * bandRows;
    constexpr std::size_t bandPixels = std::size_t{width} * bandRows;
    const std::vector<std::uint32_t> painted(std::size_t{width} * height, 0x123456);
    Workers workers(3);
    for (long count = 1;; ++count) {
        const Mapped screen(painted.size());
        bool failed = false;
        {
            const FailingAllocation failing(count);
            try {
                convertChanges({painted.data(), painted.data(), screen.get(), width, height}, true,
                               workers);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            if (!failed) {
                ASSERT_FALSE(FailingAllocation::came()) << "a failure went unreported";
                break;
            }
        }
        for (int band = 0; band < height / bandRows; ++band) {
            const std::uint32_t* const first = screen.get() + band * bandPixels;
            const auto converted = static_cast<std::size_t>(
                std::count(first, first + bandPixels, toDeepColour(0x123456)));
            ASSERT_TRUE(converted == 0 || converted == bandPixels)
                << "band " << band << " was left with " << converted << " pixels converted, after "
                << "allocation " << count << " failed";
        }
    }
}

}  // namespace
}  // namespace wordsearch
