#include "platform/paint/painter.h"

#include <cmath>
#include <stdexcept>

namespace wordsearch {
namespace {

int nearest(float value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

void Painter::paint(Controller& controller, const PixelBuffer& buffer) {
    const Surface surface(cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(buffer.pixels), CAIRO_FORMAT_RGB24, buffer.width, buffer.height,
        buffer.bytesPerRow));
    context_.reset(cairo_create(surface.get()));
    designToFrame_ = controller.view()->designToFrame();

    controller.paint(*this);

    const cairo_status_t status = cairo_status(context_.get());
    context_.reset();
    pictures_.endFrame();
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot paint: ") + cairo_status_to_string(status));
    }
}

void Painter::setTransform(const Transform& toDesign) {
    nodeToFrame_ = toDesign.then(designToFrame_);
}

void Painter::drawPicture(const std::string& file, Size size) {
    // Size and place are rounded apart, so that a sliding picture need not be scaled anew.
    const Point topLeft = nodeToFrame_.apply({0, size.height});
    const Point scale = nodeToFrame_.scale;
    copy(file, {},
         {nearest(topLeft.x), nearest(topLeft.y), nearest(size.width * scale.x),
          nearest(size.height * -scale.y)});
}

void Painter::drawTile(const std::string& file, Rect source, Rect target) {
    // Each edge is rounded by itself, so that neighbours agree on the one they share.
    const Point bottomLeft = nodeToFrame_.apply(target.origin);
    const Point topRight = nodeToFrame_.apply(target.farCorner());
    const int left = nearest(bottomLeft.x);
    const int top = nearest(topRight.y);
    copy(file,
         {nearest(source.origin.x), nearest(source.origin.y), nearest(source.size.width),
          nearest(source.size.height)},
         {left, top, nearest(topRight.x) - left, nearest(bottomLeft.y) - top});
}

void Painter::copy(const std::string& file, PixelRect part, PixelRect target) {
    if (target.width <= 0 || target.height <= 0) return;
    cairo_surface_t* picture = pictures_.get({file, part, target.width, target.height});
    cairo_identity_matrix(context_.get());
    cairo_set_source_surface(context_.get(), picture, target.x, target.y);
    cairo_paint(context_.get());
}

void Painter::drawText(const std::string& text, const Font& font, Point centre, Colour colour) {
    const Typeface& typeface = assets_.typeface(font.name);
    cairo_t* context = pen(colour);
    cairo_translate(context, centre.x, centre.y);
    cairo_scale(context, 1, -1);  // Glyphs are drawn with y downward.
    cairo_translate(context, -typeface.width(text) * font.size / 2,
                    typeface.capitalHeight() * font.size / 2);
    typeface.draw(context, text, font.size);
}

void Painter::drawSegment(Segment segment, float radius, Colour colour) {
    cairo_t* context = pen(colour);
    cairo_set_line_width(context, 2.0 * radius);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, segment.from.x, segment.from.y);
    cairo_line_to(context, segment.to.x, segment.to.y);
    cairo_stroke(context);
}

void Painter::dim(float opacity) {
    cairo_paint(pen({0, 0, 0, opacity}));
}

cairo_t* Painter::pen(Colour colour) {
    const auto [scale, shift] = nodeToFrame_;
    const cairo_matrix_t matrix{scale.x, 0, 0, scale.y, shift.x, shift.y};
    cairo_set_matrix(context_.get(), &matrix);
    cairo_set_source_rgba(context_.get(), colour.red, colour.green, colour.blue, colour.alpha);
    return context_.get();
}

}  // namespace wordsearch
