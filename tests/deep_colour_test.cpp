// The pixels of a 30-bit screen: converted as SDL converts, and only where a frame changed, however
// the change falls on the runs compared at once and on the bands that the workers share.
#include "platform/desktop/deep_colour.h"

#include <SDL.h>

#include "tests/game_test.h"

namespace wordsearch {

// GoogleTest finds this by the namespace of its argument, so it must stay outside the unnamed
// namespace below. The right and bottom edges are exclusive.
void PrintTo(const Region& region, std::ostream* out) {
    *out << "from (" << region.left << ", " << region.top << ") to before (" << region.right << ", "
         << region.bottom << ")";
}

namespace {

TEST(DeepColour, EachLevelOfEachChannelIsWhatSdlMakesOfIt) {
    std::vector<std::uint32_t> painted;
    for (std::uint32_t level = 0; level < 256; ++level) {
        // Each level is tried in red, green and blue alone and then in all three as a grey, 1024
        // pixels in one row. For level 0x80 the grey is 0x808080.
        painted.insert(painted.end(), {level << 16, level << 8, level, level * 0x010101U});
    }
    std::vector<std::uint32_t> sdl(painted.size());
    const int width = static_cast<int>(painted.size());
    ASSERT_EQ(SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_XRGB8888, painted.data(), width * 4,
                                SDL_PIXELFORMAT_ARGB2101010, sdl.data(), width * 4),
              0)
        << SDL_GetError();
    for (std::size_t i = 0; i < painted.size(); ++i) {
        ASSERT_EQ(toDeepColour(painted[i]), sdl[i]) << std::hex << "of 0x" << painted[i];
    }
}

struct Pixel {
    int x;
    int y;
};

struct Change {
    const char* name;
    int width;
    int height;
    std::vector<Pixel> changed;
};

// A frame as the screen shows it, the same frame with a few pixels changed, and what is converted.
TEST(DeepColour, OnlyWhatChangedIsConvertedAndTheRegionHoldsExactlyThat) {
    // A band is 262,144 pixels: 262 rows of 1000.
    const std::vector<Change> cases{
        {"nothing", 200, 40, {}},
        {"the first pixel", 200, 40, {{0, 0}}},
        {"the last pixel", 200, 40, {{199, 39}}},
        {"the last of a compared run", 200, 40, {{63, 5}}},
        {"the first of the next run", 200, 40, {{64, 5}}},
        {"in a short last run", 130, 3, {{129, 1}}},
        {"both ends of one row", 130, 3, {{0, 2}, {129, 2}}},
        {"a row one pixel wide", 1, 5, {{0, 3}}},
        {"far apart", 300, 50, {{250, 3}, {7, 44}}},
        {"across a band's edge", 1000, 600, {{500, 261}, {501, 262}}},
        {"the last row of the last band", 1000, 600, {{999, 599}}},
    };
    // Runs are 64 pixels long, so a row of 130 ends in a run of two. At 1000 wide, rows 261 and
    // 262 lie on either side of a band's edge, and 600 rows make bands of 262, 262 and 76.
    Workers workers(3);
    for (const Change& change : cases) {
        SCOPED_TRACE(change.name);
        const auto pixels = static_cast<std::size_t>(change.width) * change.height;
        std::vector<std::uint32_t> before(pixels);
        // The multiplier is odd, so within a frame no two pixels get the same 32-bit value, and
        // one copied from the wrong place is likely to show.
        for (std::size_t i = 0; i < pixels; ++i)
            before[i] = static_cast<std::uint32_t>(i * 2654435761U);
        std::vector<std::uint32_t> now = before;
        Region expected;
        for (const Pixel pixel : change.changed) {
            // Flipping the top bit moves each channel by 128 levels, so the change cannot vanish
            // in the conversion.
            now[static_cast<std::size_t>(pixel.y) * change.width + pixel.x] ^= 0x00808080;
            const Region one{pixel.x, pixel.y, pixel.x + 1, pixel.y + 1};
            // The first pixel replaces the empty region, whose edges must not enter the minimum
            // and maximum. For "far apart", (250, 3) and (7, 44) give from (7, 3) to before (251,
            // 45).
            expected = expected.empty() ? one
                                        : Region{std::min(expected.left, one.left),
                                                 std::min(expected.top, one.top),
                                                 std::max(expected.right, one.right),
                                                 std::max(expected.bottom, one.bottom)};
        }
        std::vector<std::uint32_t> screen(pixels);
        // The screen has to start as the old frame converted, since convertChanges is to write
        // only what differs.
        std::ranges::transform(before, screen.begin(), toDeepColour);
        const Region region =
            convertChanges({now.data(), before.data(), screen.data(), change.width, change.height},
                           false, workers);
        EXPECT_EQ(region, expected);
        std::vector<std::uint32_t> shown(pixels);
        std::ranges::transform(now, shown.begin(), toDeepColour);
        // The full conversion of the new frame is the measure, so a missed change or a spoilt
        // neighbour fails alike.
        EXPECT_EQ(screen, shown);
    }
}

TEST(DeepColour, AWholeFrameIsConvertedEvenWhereNothingChanged) {
    const int width = 700;
    const int height = 900;
    const std::vector<std::uint32_t> painted(static_cast<std::size_t>(width) * height, 0x123456);
    std::vector<std::uint32_t> screen(painted.size(), 0);
    Workers workers(2);
    // The same buffer serves as the new and the old frame, so nothing differs and only the true
    // makes it convert. At 700 wide a band has 374 rows, so the 900 rows make three bands for two
    // workers.
    EXPECT_EQ(convertChanges({painted.data(), painted.data(), screen.data(), width, height}, true,
                             workers),
              (Region{0, 0, width, height}));
    EXPECT_EQ(std::ranges::count(screen, toDeepColour(0x123456)), width * height);
}

}  // namespace
}  // namespace wordsearch
