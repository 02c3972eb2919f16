#include "platform/paint/painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wordsearch {
namespace {

int nearest(float value) {
    return static_cast<int>(std::lround(value));
}

// False for a null surface, so before the first snapshot everything is carried out from call 0.
bool fits(cairo_surface_t* surface, cairo_surface_t* target) {
    return surface &&
           cairo_image_surface_get_width(surface) == cairo_image_surface_get_width(target) &&
           cairo_image_surface_get_height(surface) == cairo_image_surface_get_height(target);
}

// The source operator replaces pixels rather than blending, and save and restore keep the caller's
// matrix and operator as they were.
void copyAll(cairo_surface_t* from, cairo_t* onto) {
    cairo_save(onto);
    cairo_identity_matrix(onto);
    cairo_set_source_surface(onto, from, 0, 0);
    cairo_set_operator(onto, CAIRO_OPERATOR_SOURCE);
    cairo_paint(onto);
    cairo_restore(onto);
}

/// Readies Cairo to draw in a node's own coordinates, in that colour.
cairo_t* pen(cairo_t* context, const Transform& toFrame, Colour colour) {
    const auto [scale, shift] = toFrame;
    const cairo_matrix_t matrix{scale.x, 0, 0, scale.y, shift.x, shift.y};
    cairo_set_matrix(context, &matrix);
    cairo_set_source_rgba(context, colour.red, colour.green, colour.blue, colour.alpha);
    return context;
}

}  // namespace

void Painter::prepare(Controller& controller) {
    const View& view = *controller.view();
    designToFrame_ = view.designToFrame();
    PictureStore& store = assets_.pictures();
    store.setDensity(densityFor(view.frameSize, view.designSize));
    store.beginFrame();
    // Stays empty if anything below throws, so `paint` prepares again instead of using a
    // half-written list.
    preparedFor_.reset();
    calls_.clear();
    controller.paint(*this);

    // Those below the snapshot are readied too, for the time it no longer serves.
    std::vector<const PictureCache::Request*> pictures;
    // The pointers lead into `calls_`, which must not grow until the cache has taken the requests.
    for (const Call& call : calls_) {
        if (const auto* copy = std::get_if<Copy>(&call)) pictures.push_back(&copy->picture);
    }
    pictures_.prepare(pictures);
    preparedFor_ = view.frameSize;
}

void Painter::paint(Controller& controller, const PixelBuffer& buffer) {
    if (preparedFor_ != controller.view()->frameSize) prepare(controller);
    preparedFor_.reset();
    pictures_.finish();

    const Surface target(cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(buffer.pixels), CAIRO_FORMAT_RGB24, buffer.width, buffer.height,
        buffer.bytesPerRow));
    carryOutChanges(target.get());
    // A frame with stand-ins is painted whole again once they can go.
    if (!assets_.pictures().showedStandIns()) lastCalls_.swap(calls_);
}

void Painter::carryOutChanges(cairo_surface_t* target) {
    // With no difference this is `calls_.size()`. Example: a change at 8, the last at 7 and a
    // snapshot at 6 give `from` 6 and `keepAt` 7: call 6 is drawn onto the snapshot, a new one is
    // taken, and the calls from 7 on follow.
    const std::size_t change = std::ranges::mismatch(calls_, lastCalls_).in1 - calls_.begin();
    const std::size_t from =
        fits(snapshot_.get(), target) && snapshotAt_ <= change ? snapshotAt_ : 0;
    // Changes recur where they were lately: the snapshot goes below this frame's and the last's.
    const std::size_t keepAt = std::max(from, std::min(change, lastChange_));

    // Should this frame fail, the next is painted whole.
    lastCalls_.clear();
    lastChange_ = change;
    // The snapshot may be overwritten below, so it counts for nothing until the whole frame has
    // succeeded.
    snapshotAt_ = 0;

    const Context context(cairo_create(target));
    if (from > 0) copyAll(snapshot_.get(), context.get());
    carryOut(context.get(), from, keepAt);
    if (keepAt > from) takeSnapshot(target);
    carryOut(context.get(), keepAt, calls_.size());

    // A Cairo context keeps its first error and ignores later drawing, so one look at the end
    // covers every call.
    const cairo_status_t status = cairo_status(context.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot paint: ") + cairo_status_to_string(status));
    }
    snapshotAt_ = keepAt;
}

void Painter::carryOut(cairo_t* context, std::size_t first, std::size_t end) {
    for (std::size_t call = first; call < end; ++call) {
        std::visit([&](const auto& each) { carryOut(context, each); }, calls_[call]);
    }
}

void Painter::takeSnapshot(cairo_surface_t* target) {
    if (!fits(snapshot_.get(), target)) {
        snapshot_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                   cairo_image_surface_get_width(target),
                                                   cairo_image_surface_get_height(target)));
    }
    copyAll(target, Context(cairo_create(snapshot_.get())).get());
}

void Painter::setTransform(const Transform& toDesign) {
    nodeToFrame_ = toDesign.then(designToFrame_);
}

void Painter::drawPicture(const std::string& file, Size size) {
    // Size and place are rounded apart, so that a sliding picture need not be scaled anew.
    const Point topLeft = nodeToFrame_.apply({0, size.height});
    const Point scale = nodeToFrame_.scale;
    const int width = nearest(size.width * scale.x);
    // The vertical scale is negative, as y points up in a node and down in the frame: 50 units at
    // -1.5 make 75 pixels.
    const int height = nearest(size.height * -scale.y);
    // Keeps empty requests from the cache, which divides by the width to size its bands.
    if (width <= 0 || height <= 0) return;
    calls_.emplace_back(Copy{{file, {}, width, height}, nearest(topLeft.x), nearest(topLeft.y)});
}

void Painter::drawTile(const std::string& file, Rect source, Rect target) {
    // Each edge is rounded by itself, so that neighbours agree on the one they share.
    const Point bottomLeft = nodeToFrame_.apply(target.origin);
    const Point topRight = nodeToFrame_.apply(target.farCorner());
    // Edges at 10.4, 20.8 and 31.2 become 10, 21 and 31: tiles 11 and 10 pixels wide, with neither
    // gap nor overlap.
    const int left = nearest(bottomLeft.x);
    const int top = nearest(topRight.y);
    const int width = nearest(topRight.x) - left;
    const int height = nearest(bottomLeft.y) - top;
    if (width <= 0 || height <= 0) return;
    const PixelRect part{nearest(source.origin.x), nearest(source.origin.y),
                         nearest(source.size.width), nearest(source.size.height)};
    calls_.emplace_back(Copy{{file, part, width, height}, left, top});
}

void Painter::drawText(const std::string& text, const Font& font, Point centre, Colour colour) {
    // The transform is stored too, so text that only moved still counts as changed.
    calls_.emplace_back(Text{text, font, centre, colour, nodeToFrame_});
}

void Painter::drawSegment(Segment segment, float radius, Colour colour) {
    calls_.emplace_back(Stroke{segment, radius, colour, nodeToFrame_});
}

void Painter::dim(float opacity) {
    calls_.emplace_back(Dim{opacity});
}

void Painter::carryOut(cairo_t* context, const Copy& copy) {
    // Position and size are already in frame pixels, and an earlier call may have left its own
    // matrix behind.
    cairo_identity_matrix(context);
    cairo_set_source_surface(context, pictures_.get(copy.picture), copy.x, copy.y);
    cairo_paint(context);
}

void Painter::carryOut(cairo_t* context, const Text& text) {
    // May wait for the font or throw; `lastCalls_` is already cleared by then.
    const Typeface& typeface = assets_.typeface(text.font.name);
    pen(context, text.toFrame, text.colour);
    cairo_translate(context, text.centre.x, text.centre.y);
    cairo_scale(context, 1, -1);  // Glyphs are drawn with y downward.
    // Typeface measures are for size 1. At size 20, a width of 5 and capital height of 0.7 move
    // the start 50 left and the baseline 7 below the centre, so capitals sit in the middle.
    cairo_translate(context, -typeface.width(text.text) * text.font.size / 2,
                    typeface.capitalHeight() * text.font.size / 2);
    typeface.draw(context, text.text, text.font.size);
}

void Painter::carryOut(cairo_t* context, const Stroke& stroke) {
    pen(context, stroke.toFrame, stroke.colour);
    cairo_set_line_width(context, 2.0 * stroke.radius);
    // Round caps also make a segment of no length show as a dot.
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, stroke.segment.from.x, stroke.segment.from.y);
    cairo_line_to(context, stroke.segment.to.x, stroke.segment.to.y);
    cairo_stroke(context);
}

void Painter::carryOut(cairo_t* context, const Dim& dim) {
    cairo_identity_matrix(context);
    cairo_set_source_rgba(context, 0, 0, 0, dim.opacity);
    // Blends black over everything drawn so far; calls after it stay at full brightness.
    cairo_paint(context);
}

}  // namespace wordsearch
