// Picture files decoded at the density that the window needs, on worker threads, from the moment
// a screen holds them: by the time its first frame is painted, they are mostly ready.
//
// Pictures of the screens a tap away may be foreseen. Only those too large to decode within a
// frame are decoded ahead, and only within a fixed budget; each is dropped with its last holder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "platform/paint/cairo_handles.h"
#include "platform/paint/workers.h"

namespace wordsearch {

/// Pictures are shipped at one and at two pixels a unit. A frame takes the fewer pixels wherever
/// they are enough: that is, where it is no larger than the design area.
int densityFor(Size frame, Size design);

/// The file that holds a picture at a density.
std::filesystem::path fileAt(const std::filesystem::path& picture, int density);

class PictureStore {
public:
    explicit PictureStore(std::filesystem::path folder);

    int density() const { return density_; }
    /// Decodes every held picture anew at another density.
    void setDensity(int density);

    /// `size` is the picture's size at one pixel a unit.
    PictureHold hold(const std::string& picture, Size size, Need need);
    struct Decoded {
        cairo_surface_t* surface;
        int density;
    };
    /// Waits until the picture is decoded at the present density, and throws AssetError if it
    /// cannot be. Meanwhile a stand-in may do: the picture as it was decoded for the window before
    /// it changed, if there is one. Valid until the end of the frame, or while the picture is held.
    Decoded get(const std::string& picture, bool standInWillDo = false);
    /// Lets the decoded picture go if it decodes again within a frame: only copies of it are shown.
    void release(const std::string& picture);
    /// Whether the picture is decoded at the present density.
    bool isReady(const std::string& picture) const;
    void endFrame();

    /// For the jobs that the painter shares out.
    Workers& workers() { return workers_; }

private:
    struct Decoding;
    struct Entry;
    class Hold;

    std::shared_ptr<Entry> entryFor(const std::string& picture, Size size);
    void decode(Entry& entry, bool urgent);
    /// Begins to decode what is foreseen, as far as the budget allows.
    void foreseeWhatFits();
    bool isSlowToDecode(const Entry& entry) const;
    bool isWorthDecodingAhead(const Entry& entry) const;

    std::filesystem::path folder_;
    int density_ = 1;
    std::map<std::string, std::weak_ptr<Entry>> entries_;
    /// Pictures that the frame painted, which must stay decoded until it is done.
    std::vector<std::shared_ptr<Entry>> painting_;
    Workers workers_;  // Last, so that its threads end before what they work on is gone.
};

}  // namespace wordsearch
