// Paints the controller's picture with Cairo onto any pixel buffer.
#pragma once

#include "engine/canvas.h"
#include "engine/controller.h"
#include "platform/paint/asset_folder.h"
#include "platform/paint/picture_cache.h"

namespace wordsearch {

/// Rows of 32-bit pixels, 0xXXRRGGBB, from the top left.
struct PixelBuffer {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class Painter : private Canvas {
public:
    explicit Painter(AssetFolder& assets) : assets_(assets), pictures_(assets) {}

    /// The buffer has the frame size of the controller's view.
    void paint(Controller& controller, const PixelBuffer& buffer);

private:
    void setTransform(const Transform& toDesign) override;
    void drawPicture(const std::string& file, Size size) override;
    void drawTile(const std::string& file, Rect source, Rect target) override;
    void drawText(const std::string& text, const Font& font, Point centre, Colour colour) override;
    void drawSegment(Segment segment, float radius, Colour colour) override;
    void dim(float opacity) override;

    void copy(const std::string& file, PixelRect part, PixelRect target);
    /// Readies Cairo to draw in the node's own coordinates, in that colour.
    cairo_t* pen(Colour colour);

    AssetFolder& assets_;
    PictureCache pictures_;
    Context context_;
    Transform designToFrame_;
    Transform nodeToFrame_;
};

}  // namespace wordsearch
