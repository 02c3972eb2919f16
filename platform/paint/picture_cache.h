// Pictures as a frame copies them: decoded pictures that are drawn at their own size as they are,
// others scaled once to the pixels they cover. It keeps just what the last frame showed, which
// bounds its memory through any run of screens and resizes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/paint/cairo_handles.h"
#include "platform/paint/picture_store.h"

namespace wordsearch {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend auto operator<=>(const PixelRect&, const PixelRect&) = default;
};

class PictureCache {
public:
    struct Request {
        std::string file;
        PixelRect part;  ///< Of the file at one pixel a unit; empty for all of it.
        int width = 0;
        int height = 0;

        friend auto operator<=>(const Request&, const Request&) = default;
    };

    explicit PictureCache(PictureStore& store) : store_(store) {}

    /// Begins to ready all that a frame will ask for, scaling on the workers what must be scaled,
    /// and lets go of the rest. Throws AssetError for a picture that cannot be decoded.
    void prepare(const std::vector<const Request*>& requests);
    /// Waits until what `prepare` began is done.
    void finish();
    /// One that `prepare` readied, once it is finished.
    cairo_surface_t* get(const Request& request) const { return copies_.at(request).surface.get(); }

private:
    /// A copy, and the density of the picture it was made from; while it is being scaled, that
    /// picture too, and the bands under way, last so that they end before the pictures go.
    struct Copy {
        Surface surface;
        int density = 0;
        Surface source;
        Bands<void> bands;
    };
    using Copies = std::map<Request, Copy>;

    /// Begins to scale the picture onto a new copy, in bands.
    Copy scale(const Request& request, PictureStore::Decoded source);
    /// Waits for every band of the copies, and throws what one threw.
    static void finish(Copies& copies);

    PictureStore& store_;
    Copies copies_;
};

}  // namespace wordsearch
