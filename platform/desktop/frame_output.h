// How a painted frame reaches the screen: where the painter paints it, and how it is then shown.
// The window chooses one for each surface it has, since the screen's pixels decide what it takes.
#pragma once

#include "platform/paint/painter.h"

namespace wordsearch {

class FrameOutput {
public:
    FrameOutput() = default;
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;
    virtual ~FrameOutput() = default;

    /// Where the painter paints the next frame.
    virtual PixelBuffer canvas() = 0;
    /// Shows the frame painted on the canvas.
    virtual void show() = 0;
    /// The window lost what it showed: the next frame is shown whole, whatever it shares with this.
    virtual void showWholeNext() {}
};

}  // namespace wordsearch
