// What nodes draw on. A node draws in its own coordinates; the canvas knows where those lie.
#pragma once

#include <string>

#include "engine/assets.h"
#include "engine/geometry.h"

namespace wordsearch {

class Canvas {
public:
    virtual ~Canvas() = default;

    /// Where the coordinates of the following calls lie in the design area.
    virtual void setTransform(const Transform& toDesign) = 0;

    virtual void drawPicture(const std::string& file, Size size) = 0;

    /// Stretches `source` (pixels from the file's top left) over `target`. Targets that share an
    /// edge meet without a seam.
    virtual void drawTile(const std::string& file, Rect source, Rect target) = 0;

    /// One line of text, with the middle of its capitals at `centre`.
    virtual void drawText(const std::string& text, const Font& font, Point centre,
                          Colour colour) = 0;

    /// One round-ended shape of even translucency.
    virtual void drawSegment(Segment segment, float radius, Colour colour) = 0;

    /// Lays black over everything drawn so far.
    virtual void dim(float opacity) = 0;
};

}  // namespace wordsearch
