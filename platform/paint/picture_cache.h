// Pictures scaled once to the pixels they cover, so that a frame only copies them. It keeps just
// what the last frame showed, which bounds its memory through any run of screens and resizes.
#pragma once

#include <map>
#include <string>

#include "platform/paint/asset_folder.h"
#include "platform/paint/cairo_handles.h"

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
        PixelRect part;  ///< Of the file; empty for all of it.
        int width = 0;
        int height = 0;

        friend auto operator<=>(const Request&, const Request&) = default;
    };

    explicit PictureCache(const AssetFolder& assets) : assets_(assets) {}

    /// Valid until the end of the frame.
    cairo_surface_t* get(const Request& request);
    void endFrame();

private:
    Surface scale(const Request& request);

    const AssetFolder& assets_;
    std::map<Request, Surface> thisFrame_;
    std::map<Request, Surface> lastFrame_;

    // The tiles of a map are cut from one file, one after the other.
    std::string decodedFile_;
    Surface decoded_;
};

}  // namespace wordsearch
