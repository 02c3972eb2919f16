// Picture files decoded at the density that the window needs, on worker threads, from the moment
// a screen holds them: by the time its first frame is painted, they are mostly ready.
//
// Pictures of the screens a tap away may be foreseen. Only those too large to decode within a
// frame are decoded ahead, and only within a fixed budget.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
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
    /// Without `wake`, a frame waits for the pictures it shows. With it, a picture that is decoded
    /// anew for a grown window is shown meanwhile from what it was decoded at before, and `wake` is
    /// called, from a worker, as each sharp picture that a frame waits for is decoded.
    PictureStore(std::filesystem::path folder, std::function<void()> wake);

    int density() const { return density_; }
    /// Decodes every held picture anew at another density.
    void setDensity(int density);

    /// `size` is the picture's size at one pixel a unit.
    PictureHold hold(const std::string& picture, Size size, Need need);

    struct Decoded {
        Surface surface;
        int density;
    };
    void beginFrame();
    /// The picture at the present density, or a stand-in; waits for it, and throws AssetError if
    /// it cannot be decoded.
    Decoded picture(const std::string& picture);
    /// Whether the last frame showed stand-ins; and whether all the pictures they stood in for
    /// are now decoded.
    bool showedStandIns() const { return !stoodIn_.empty(); }
    bool canSharpen() const;

    /// For the jobs that the painter shares out.
    Workers& workers() { return workers_; }

private:
    struct Entry {
        explicit Entry(Size size) : size(size) {}
        /// Lets go of what it has decoded.
        void drop() {
            density = 0;
            decoding = {};
            standIn = {nullptr, 0};
        }

        Size size;
        int shown = 0;  ///< How many holders show it.
        int foreseen = 0;
        int density = 0;  ///< That `decoding` is at; 0 for none.
        Job<Surface> decoding;
        /// What it was decoded at for a smaller window, until `decoding` is done.
        Decoded standIn{nullptr, 0};
    };
    using Entries = std::map<std::string, Entry>;

    void release(const std::string& picture, Need need);
    /// Decides what the picture should have decoded, and begins that. The one place where a
    /// picture is decoded or dropped.
    void settle(Entries::iterator entry);
    void foreseeWhatFits();
    bool isWorthForeseeing(const Entry& entry) const;
    Job<Surface> decode(const std::string& picture, Size size, Priority priority);

    std::filesystem::path folder_;
    std::function<void()> wake_;
    int density_ = 1;
    Entries entries_;
    std::vector<std::string> stoodIn_;  ///< By the last frame.
    /// The decodes, by picture and density, whose end wakes the loop: those that the last frame's
    /// stand-ins wait for. Under a lock that a decode takes once it is done, so that a frame either
    /// sees it done or is woken; a decode that no frame waits for, as one for a screen that is
    /// gone, wakes no one.
    std::mutex wakeMutex_;
    std::set<std::pair<std::string, int>> awaited_;
    Workers workers_;  // Last, so that its threads end before what they work on is gone.
};

}  // namespace wordsearch
