#include "platform/paint/picture_cache.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace wordsearch {
namespace {

// Large pictures are scaled in bands of about so many pixels, side by side.
constexpr int bandPixels = 256 * 1024;

// Bilinear is many times faster, but far below half size it skips pixels and edges turn rough.
constexpr double leastBilinearScale = 0.4;

/// The memory of an image surface, which each thread wraps in surfaces of its own: threads that
/// work on the same picture share no Cairo object.
struct Pixels {
    unsigned char* data;
    cairo_format_t format;
    int width;
    int height;
    int stride;

    explicit Pixels(cairo_surface_t* surface)
        : data(cairo_image_surface_get_data(surface)),
          format(cairo_image_surface_get_format(surface)),
          width(cairo_image_surface_get_width(surface)),
          height(cairo_image_surface_get_height(surface)),
          stride(cairo_image_surface_get_stride(surface)) {}

    Surface rows(int first, int count) const {
        return Surface(cairo_image_surface_create_for_data(
            data + static_cast<std::ptrdiff_t>(first) * stride, format, width, count, stride));
    }
};

/// Scales `part` of the decoded picture, or all of it, onto the rows from `firstRow` of `onto`.
void scaleBand(const Pixels& decoded, std::optional<PixelRect> part, const Pixels& onto,
               int firstRow, int rows) {
    const Surface whole = decoded.rows(0, decoded.height);
    // A tile gets a surface of its own, so that the filter cannot reach into its neighbours.
    const Surface source(part ? cairo_surface_create_for_rectangle(whole.get(), part->x, part->y,
                                                                   part->width, part->height)
                              : cairo_surface_reference(whole.get()));
    const Surface band = onto.rows(firstRow, rows);

    const Context context(cairo_create(band.get()));
    const double scaleX = static_cast<double>(onto.width) / (part ? part->width : decoded.width);
    const double scaleY = static_cast<double>(onto.height) / (part ? part->height : decoded.height);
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

bool isWhole(const PictureCache::Request& request, cairo_surface_t* picture) {
    return request.part == PixelRect{} && cairo_image_surface_get_width(picture) == request.width &&
           cairo_image_surface_get_height(picture) == request.height;
}

}  // namespace

void PictureCache::prepare(const std::vector<const Request*>& requests) {
    finish();
    // Should a request fail, the copies made for this frame so far go, each waiting for its bands.
    Copies copies;
    for (const Request* request : requests) {
        if (copies.contains(*request)) continue;  // Asked for twice in one frame.
        const auto kept = copies_.find(*request);
        // A sharp copy that is kept needs no decoded picture.
        if (kept != copies_.end() && kept->second.density == store_.density()) {
            copies.insert(copies_.extract(kept));
            continue;
        }
        PictureStore::Decoded source = store_.picture(request->file);
        if (kept != copies_.end() && kept->second.density == source.density) {
            copies.insert(copies_.extract(kept));  // The same stand-in as before.
        } else if (isWhole(*request, source.surface.get())) {
            copies.emplace(*request, Copy{std::move(source.surface), source.density, {}, {}});
        } else {
            copies.emplace(*request, scale(*request, std::move(source)));
        }
    }
    copies_ = std::move(copies);
}

PictureCache::Copy PictureCache::scale(const Request& request, PictureStore::Decoded source) {
    std::optional<PixelRect> part;
    if (request.part != PixelRect{}) {
        const int density = source.density;
        part = {request.part.x * density, request.part.y * density, request.part.width * density,
                request.part.height * density};
    }
    const Pixels from(source.surface.get());
    Copy copy{Surface(cairo_image_surface_create(from.format, request.width, request.height)),
              source.density,
              std::move(source.surface),
              {}};
    const Pixels onto(copy.surface.get());
    const int rows = std::max(1, bandPixels / request.width);
    // Room for every band first, so that none is posted and then lost to a failing push.
    copy.bands.jobs.reserve(static_cast<std::size_t>((request.height + rows - 1) / rows));
    for (int first = 0; first < request.height; first += rows) {
        const int band = std::min(rows, request.height - first);
        copy.bands.jobs.push_back(store_.workers().submit<void>(
            [=] { scaleBand(from, part, onto, first, band); }, Priority::Frame));
    }
    return copy;
}

void PictureCache::finish() {
    finish(copies_);
}

void PictureCache::finish(Copies& copies) {
    std::exception_ptr failure;
    for (auto& [request, copy] : copies) {
        if (copy.bands.jobs.empty()) continue;
        for (const Job<void>& band : copy.bands.jobs) {
            try {
                band.get();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        copy.bands.jobs.clear();
        copy.source = nullptr;
        // Written through surfaces of their own, which Cairo must be told of: it takes a new
        // surface for clear, and would draw nothing of it.
        cairo_surface_mark_dirty(copy.surface.get());
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace wordsearch
