// The X side of the watcher: one connection to the display, the window being played, reads of
// small squares of it through shared memory, a count of its frames as the server reports them, and
// the fake pointer and key events that play it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bench/window/geometry.h"
#include "bench/window/timing.h"

namespace wordsearch::watcher {

// A picture read from the window, valid until the next read.
class Picture {
public:
    Picture(const XImage& image, int depth) : image_(image), deep_(depth == 30) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    std::uint32_t at(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint8_t*>(image_.data) +
                          static_cast<std::ptrdiff_t>(y) * image_.bytes_per_line;
        std::uint32_t pixel = 0;
        std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4,
                    reinterpret_cast<std::uint8_t*>(&pixel));
        // 0xRRGGBB: of 10-bit channels, the top 8 bits of each.
        if (deep_) return (pixel >> 6 & 0xff0000) | (pixel >> 4 & 0xff00) | (pixel >> 2 & 0xff);
        return pixel & 0xffffff;
    }

private:
    const XImage& image_;
    bool deep_;
};

// The X side: one connection, the window being played, its frames, and the fake input.
class Viewer {
public:
    // On that display, or where DISPLAY says.
    explicit Viewer(const char* display = nullptr);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer();

    // Waits for the top-level window of a process, and plays that one from now on.
    void follow(pid_t pid);

    Size size();

    // Asks for a new size; with `home`, at the top left of the screen, where a large one fits.
    void resize(Size size, bool home);

    std::optional<Picture> read(const Area& area);

    void moveTo(Point place);

    // Presses or releases the left button; says when.
    Instant button(bool down);

    // Types a space; says when the key came up.
    Instant key();

    // Takes in the events that have come, and says how many of the window's frames were among them.
    int drain();

    // Sleeps until events come or the deadline passes, and takes them in. False once it has passed.
    bool waitForEvents(Instant deadline);

    // Waits until the window has shown no frame for `quiet`, counted from now at the earliest.
    void awaitStill(Duration quiet = still);

    // Waits the whole span, and says how many frames came in it.
    int countFrames(Duration span);

    const std::vector<Instant>& frames() const { return frames_; }

private:
    struct ImageDeleter {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };

    std::vector<unsigned long> property(::Window window, const char* name);

    void awaitWindowManager();

    Display* display_;
    int depth_ = 0;
    ::Window root_ = 0;
    ::Window window_ = 0;
    Damage damage_ = 0;
    int damageBase_ = 0;
    bool rootChanged_ = false;
    XShmSegmentInfo shm_{};
    std::unique_ptr<XImage, ImageDeleter> image_;
    std::vector<Instant> frames_;
};

}  // namespace wordsearch::watcher
