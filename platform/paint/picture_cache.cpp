#include "platform/paint/picture_cache.h"

#include <algorithm>

namespace wordsearch {

cairo_surface_t* PictureCache::get(const Request& request) {
    auto found = thisFrame_.find(request);
    if (found == thisFrame_.end()) {
        auto kept = lastFrame_.extract(request);
        found = kept ? thisFrame_.insert(std::move(kept)).position
                     : thisFrame_.emplace(request, scale(request)).first;
    }
    return found->second.get();
}

void PictureCache::endFrame() {
    lastFrame_.clear();
    lastFrame_.swap(thisFrame_);
    decoded_.reset();
}

Surface PictureCache::scale(const Request& request) {
    if (!decoded_ || decodedFile_ != request.file) {
        decoded_.reset();
        decoded_ = assets_.decode(request.file);
        decodedFile_ = request.file;
    }
    const PixelRect whole{0, 0, cairo_image_surface_get_width(decoded_.get()),
                          cairo_image_surface_get_height(decoded_.get())};
    const PixelRect part = request.part == PixelRect{} ? whole : request.part;
    // A surface of its own, so that the filter cannot reach into the neighbouring tiles.
    const Surface source(cairo_surface_create_for_rectangle(decoded_.get(), part.x, part.y,
                                                            part.width, part.height));

    Surface scaled(cairo_surface_create_similar(
        decoded_.get(), cairo_surface_get_content(decoded_.get()), request.width, request.height));
    const Context context(cairo_create(scaled.get()));
    const double scaleX = static_cast<double>(request.width) / part.width;
    const double scaleY = static_cast<double>(request.height) / part.height;
    cairo_scale(context.get(), scaleX, scaleY);
    cairo_set_source_surface(context.get(), source.get(), 0, 0);

    // Bilinear is many times faster, but far below half size it skips pixels and edges turn rough.
    constexpr double leastBilinearScale = 0.4;
    const bool bilinear = std::min(scaleX, scaleY) >= leastBilinearScale;
    cairo_pattern_t* pattern = cairo_get_source(context.get());
    cairo_pattern_set_filter(pattern, bilinear ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
    return scaled;
}

}  // namespace wordsearch
