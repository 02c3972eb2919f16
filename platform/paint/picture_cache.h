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

    /// Readies all that a frame will ask for, scaling side by side what must be scaled.
    void prepare(const std::vector<const Request*>& requests);
    /// Valid until the end of the frame.
    cairo_surface_t* get(const Request& request);
    void endFrame();

private:
    /// The request's part of the decoded picture, if it is to be copied as it is.
    cairo_surface_t* asDecoded(const Request& request);
    Surface scale(const Request& request, cairo_surface_t* decoded) const;

    PictureStore& store_;
    std::map<Request, Surface> thisFrame_;
    std::map<Request, Surface> lastFrame_;
};

}  // namespace wordsearch
