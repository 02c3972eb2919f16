// The pixels of a screen whose colour has 30 bits, made from the painter's: only where a frame
// differs from the one before it, in bands that the frame's workers share. deep_colour_output.h
// puts them on the window.
#pragma once

#include <cstdint>

#include "platform/paint/workers.h"

namespace wordsearch {

/// One of the painter's pixels, 0xXXRRGGBB, as 10-bit channels: each channel's 8 bits are its top
/// ones, and the two below are set for any but black, which keeps white at full strength. This is
/// how SDL converts, so that the game looks as it would had SDL shown it.
constexpr std::uint32_t toDeepColour(std::uint32_t pixel) {
    constexpr std::uint32_t opaque = 3U << 30;
    const auto widen = [](std::uint32_t channel) {
        channel &= 0xFFU;
        return channel << 2 | (channel != 0 ? 3U : 0U);
    };
    return opaque | widen(pixel >> 16) << 20 | widen(pixel >> 8) << 10 | widen(pixel);
}
static_assert(toDeepColour(0xFFFFFF) == 0xFFFFFFFF && toDeepColour(0) == 0xC0000000);
static_assert(toDeepColour(0x010203) == (0xC0000000 | 7U << 20 | 11U << 10 | 15U));

/// A rectangle of pixels, from `left` and `top` to before `right` and `bottom`.
struct Region {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Region&, const Region&) = default;
};

/// A frame just painted, the one painted before it, and the screen's pixels, which show the one
/// before: each `width` pixels a row and `height` rows.
struct DeepColourFrames {
    const std::uint32_t* now = nullptr;
    const std::uint32_t* before = nullptr;
    std::uint32_t* screen = nullptr;
    int width = 0;
    int height = 0;
};

/// Converts the pixels in which `now` differs from `before` (all of them, if `whole`) onto the
/// screen's, which then show `now`, and returns the smallest region that holds them. Whether it
/// returns or throws, no band writes into the screen's pixels afterwards.
Region convertChanges(const DeepColourFrames& frames, bool whole, Workers& workers);

}  // namespace wordsearch
