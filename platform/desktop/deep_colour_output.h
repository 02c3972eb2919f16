// The output of frames to a window whose colour has 30 bits, for which SDL makes no surface: each
// frame converted where it differs from the last one (deep_colour.h) and put through X by the game,
// from memory shared with the server where it offers that. Includes Xlib, whose macros clash with
// names in other headers: include it last.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/desktop/frame_output.h"

#include <X11/Xlib.h>

namespace wordsearch {

class Workers;

/// Bits of colour in each pixel of such a window.
inline constexpr int deepColourDepth = 30;

/// Where one window's 30-bit frames go, for the window's life: it keeps their memory from one
/// frame size to the next.
class DeepColourWindow {
public:
    /// Throws where the visual keeps its channels in another order than the painter's conversion.
    DeepColourWindow(Display* display, ::Window window, const XWindowAttributes& attributes);
    ~DeepColourWindow();
    DeepColourWindow(const DeepColourWindow&) = delete;
    DeepColourWindow& operator=(const DeepColourWindow&) = delete;

    /// Converts frames of that size to 30-bit pixels and puts only what changed on the window. The
    /// frame's workers share the conversion. One output at a time: the next is made once the last
    /// has gone.
    std::unique_ptr<FrameOutput> output(int width, int height, Workers& workers);

    /// The frames' pixels, which outlast their outputs.
    class Memory;

private:
    Display* display_;
    ::Window window_;
    Visual* visual_;
    /// At least the screen, which a window seldom outgrows.
    std::size_t screenPixels_;
    std::unique_ptr<Memory> memory_;
};

}  // namespace wordsearch
