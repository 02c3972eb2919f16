#include "platform/paint/picture_cache.h"

#include <algorithm>
#include <functional>

namespace wordsearch {

void PictureCache::prepare(const std::vector<const Request*>& requests) {
    // Scaled where they have been decoded: the tiles of one file are all cut by one job.
    std::map<std::string, std::vector<const Request*>> toScale;
    for (const Request* request : requests) {
        if (thisFrame_.contains(*request)) continue;
        if (auto kept = lastFrame_.extract(*request)) {
            thisFrame_.insert(std::move(kept));
        } else if (!asDecoded(*request)) {
            toScale[request->file].push_back(request);
        }
    }

    std::vector<std::map<Request, Surface>> scaled(toScale.size());
    std::vector<std::function<void()>> jobs;
    jobs.reserve(toScale.size());
    auto into = scaled.begin();
    for (const auto& sameFile : toScale) {
        jobs.emplace_back([this, decoded = store_.get(sameFile.first), &sameFile, &made = *into++] {
            for (const Request* request : sameFile.second)
                made.try_emplace(*request, scale(*request, decoded));
        });
    }
    store_.workers().runAll(std::move(jobs));
    for (auto& made : scaled) thisFrame_.merge(made);
}

cairo_surface_t* PictureCache::get(const Request& request) {
    if (cairo_surface_t* decoded = asDecoded(request)) return decoded;
    const auto found = thisFrame_.find(request);
    if (found != thisFrame_.end()) return found->second.get();
    prepare({&request});
    return thisFrame_.at(request).get();
}

void PictureCache::endFrame() {
    lastFrame_.clear();
    lastFrame_.swap(thisFrame_);
    store_.endFrame();
}

cairo_surface_t* PictureCache::asDecoded(const Request& request) {
    if (request.part != PixelRect{}) return nullptr;
    cairo_surface_t* decoded = store_.get(request.file);
    const bool ownSize = cairo_image_surface_get_width(decoded) == request.width &&
                         cairo_image_surface_get_height(decoded) == request.height;
    return ownSize ? decoded : nullptr;
}

Surface PictureCache::scale(const Request& request, cairo_surface_t* decoded) const {
    const int density = store_.density();
    const PixelRect whole{0, 0, cairo_image_surface_get_width(decoded),
                          cairo_image_surface_get_height(decoded)};
    const PixelRect part =
        request.part == PixelRect{}
            ? whole
            : PixelRect{request.part.x * density, request.part.y * density,
                        request.part.width * density, request.part.height * density};
    // A surface of its own, so that the filter cannot reach into the neighbouring tiles.
    const Surface source(
        cairo_surface_create_for_rectangle(decoded, part.x, part.y, part.width, part.height));

    Surface scaled(cairo_image_surface_create(cairo_image_surface_get_format(decoded),
                                              request.width, request.height));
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
