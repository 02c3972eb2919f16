// The surface that the game is shown on, and how the design area is stretched onto it.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace wordsearch {

struct View {
    std::string name;
    Size frameSize;               ///< In pixels.
    Size designSize = frameSize;  ///< In the units that nodes are placed in.

    /// Design coordinates (y upward) to pixels (y downward), by exact fit: x and y are stretched
    /// independently, so that the design area fills a frame of any shape.
    Transform designToFrame() const {
        return {{frameSize.width / designSize.width, -frameSize.height / designSize.height},
                {0, frameSize.height}};
    }
};

}  // namespace wordsearch
