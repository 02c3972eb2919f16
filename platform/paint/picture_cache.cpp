#include "platform/paint/picture_cache.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace wordsearch {
namespace {

// Large pictures are scaled in bands of about so many pixels, side by side.
constexpr int bandPixels = 256 * 1024;

// Bilinear is many times faster, but far below half size it skips pixels and edges turn rough.
constexpr double leastBilinearScale = 0.4;

/// A surface of its own over another's pixels, so that threads that read the same picture share
/// no Cairo object.
Surface sharing(cairo_surface_t* picture, int firstRow, int rows) {
    const int stride = cairo_image_surface_get_stride(picture);
    return Surface(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(picture) + static_cast<std::ptrdiff_t>(firstRow) * stride,
        cairo_image_surface_get_format(picture), cairo_image_surface_get_width(picture), rows,
        stride));
}

/// Scales `part` of the decoded picture, or all of it, onto the rows from `firstRow` of `onto`.
void scaleBand(cairo_surface_t* decoded, std::optional<PixelRect> part, cairo_surface_t* onto,
               int firstRow, int rows) {
    const Surface whole = sharing(decoded, 0, cairo_image_surface_get_height(decoded));
    // A tile gets a surface of its own, so that the filter cannot reach into its neighbours.
    const Surface source(part ? cairo_surface_create_for_rectangle(whole.get(), part->x, part->y,
                                                                   part->width, part->height)
                              : cairo_surface_reference(whole.get()));
    const Surface band = sharing(onto, firstRow, rows);

    const Context context(cairo_create(band.get()));
    const double scaleX = static_cast<double>(cairo_image_surface_get_width(onto)) /
                          (part ? part->width : cairo_image_surface_get_width(decoded));
    const double scaleY = static_cast<double>(cairo_image_surface_get_height(onto)) /
                          (part ? part->height : cairo_image_surface_get_height(decoded));
    cairo_translate(context.get(), 0, -firstRow);
    cairo_scale(context.get(), scaleX, scaleY);
    cairo_set_source_surface(context.get(), source.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(context.get());
    const bool bilinear = std::min(scaleX, scaleY) >= leastBilinearScale;
    cairo_pattern_set_filter(pattern, bilinear ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
}

}  // namespace

PictureStore::Decoded PictureCache::decoded(const std::string& file) {
    // Asked once a frame, so that a frame shows no picture at two densities.
    auto chosen = chosen_.find(file);
    if (chosen == chosen_.end())
        chosen = chosen_.emplace(file, store_.get(file, standInsWillDo_)).first;
    return chosen->second;
}

void PictureCache::prepare(const std::vector<const Request*>& requests) {
    std::vector<std::function<void()>> jobs;
    std::vector<cairo_surface_t*> scaled;
    for (const Request* request : requests) {
        // A sharp copy that is kept needs no decoded picture: the store may have let it go.
        if (keep({*request, store_.density()})) continue;
        const PictureStore::Decoded source = decoded(request->file);
        cairo_surface_t* picture = source.surface;
        const int density = source.density;
        if (density != store_.density() && keep({*request, density})) continue;
        if (request->part == PixelRect{} &&
            cairo_image_surface_get_width(picture) == request->width &&
            cairo_image_surface_get_height(picture) == request->height) {
            copiedAsDecoded_.insert(request->file);
            continue;
        }
        std::optional<PixelRect> part;
        if (request->part != PixelRect{}) {
            part = {request->part.x * density, request->part.y * density,
                    request->part.width * density, request->part.height * density};
        }
        const auto [slot, isNew] = thisFrame_.try_emplace({*request, density});
        if (!isNew) continue;  // Asked for twice in one frame.
        slot->second.reset(cairo_image_surface_create(cairo_image_surface_get_format(picture),
                                                      request->width, request->height));
        cairo_surface_t* onto = scaled.emplace_back(slot->second.get());
        const int rows = std::max(1, bandPixels / request->width);
        for (int first = 0; first < request->height; first += rows) {
            const int band = std::min(rows, request->height - first);
            jobs.emplace_back([=] { scaleBand(picture, part, onto, first, band); });
        }
    }
    store_.workers().runAll(std::move(jobs));
    // Written through surfaces of their own, which Cairo must be told of: it takes a new surface
    // for clear, and would draw nothing of it.
    for (cairo_surface_t* surface : scaled) cairo_surface_mark_dirty(surface);
}

bool PictureCache::keep(const Key& key) {
    if (thisFrame_.contains(key)) return true;
    auto kept = lastFrame_.extract(key);
    if (kept.empty()) return false;
    thisFrame_.insert(std::move(kept));
    return true;
}

cairo_surface_t* PictureCache::get(const Request& request) {
    if (const auto sharp = thisFrame_.find({request, store_.density()});
        sharp != thisFrame_.end()) {
        return sharp->second.get();
    }
    const auto [picture, density] = decoded(request.file);
    const auto found = thisFrame_.find({request, density});
    if (found != thisFrame_.end()) return found->second.get();
    if (request.part == PixelRect{} && cairo_image_surface_get_width(picture) == request.width &&
        cairo_image_surface_get_height(picture) == request.height) {
        return picture;
    }
    prepare({&request});
    return thisFrame_.at({request, density}).get();
}

bool PictureCache::canSharpen() const {
    return !standIns_.empty() && std::ranges::all_of(standIns_, [this](const auto& file) {
        return store_.isReady(file);
    });
}

void PictureCache::endFrame() {
    lastFrame_.clear();
    lastFrame_.swap(thisFrame_);
    standIns_.clear();
    for (const auto& [file, picture] : chosen_) {
        if (picture.density != store_.density()) {
            standIns_.push_back(file);
        } else if (!copiedAsDecoded_.contains(file)) {
            store_.release(file);  // Its scaled copies are kept.
        }
    }
    chosen_.clear();
    copiedAsDecoded_.clear();
    store_.endFrame();
}

}  // namespace wordsearch
