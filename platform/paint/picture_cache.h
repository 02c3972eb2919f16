// Pictures as a frame copies them: decoded pictures that are drawn at their own size as they are,
// others scaled once to the pixels they cover. It keeps just what the last frame showed, which
// bounds its memory through any run of screens and resizes.
#pragma once

#include <map>
#include <set>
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

    /// With `standInsWillDo`, a picture that is being decoded anew for a changed window is shown
    /// meanwhile from what it was decoded at before.
    PictureCache(PictureStore& store, bool standInsWillDo)
        : store_(store), standInsWillDo_(standInsWillDo) {}

    /// Readies all that a frame will ask for, scaling side by side what must be scaled.
    void prepare(const std::vector<const Request*>& requests);
    /// Valid until the end of the frame.
    cairo_surface_t* get(const Request& request);
    void endFrame();
    /// Whether the last frame showed stand-ins.
    bool showedStandIns() const { return !standIns_.empty(); }
    /// Whether the last frame showed stand-ins, and the pictures they stood in for are now ready.
    bool canSharpen() const;

private:
    /// A scaled copy depends on the density of what it was scaled from.
    struct Key {
        Request request;
        int density = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    PictureStore::Decoded decoded(const std::string& file);
    /// Moves a copy that the last frame made to this frame's, if there is one.
    bool keep(const Key& key);

    PictureStore& store_;
    bool standInsWillDo_;
    std::map<Key, Surface> thisFrame_;
    std::map<Key, Surface> lastFrame_;
    std::map<std::string, PictureStore::Decoded> chosen_;
    std::set<std::string> copiedAsDecoded_;
    std::vector<std::string> standIns_;
};

}  // namespace wordsearch
