#include "platform/desktop/deep_colour_output.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/desktop/deep_colour.h"
#include "platform/desktop/x11.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace wordsearch {

// Memory that no frame size outlasts would be faulted in anew at each resize, a good part of a
// grow's time; so this is made for the largest frame seen yet, and kept for the window's life.
// Where the server offers it, the window's pixels lie in memory shared with it, so that a put sends
// no pixel through the connection.
class DeepColourWindow::Memory {
public:
    Memory(Display* display, std::size_t pixels) : display_(display), pixels_(pixels) {
        const std::size_t bytes = pixels * 4;
        painted_ = map(2 * bytes);
        if (!share(bytes)) window_ = map(bytes);
        if (!painted_ || !window_) {
            release();
            throw std::runtime_error("cannot show the picture: out of memory");
        }
    }
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    ~Memory() { release(); }

    std::size_t pixels() const { return pixels_; }
    /// The painter's pixels of one frame and of the one before it, in turn.
    std::uint32_t* painted(int which) const {
        return static_cast<std::uint32_t*>(painted_) + which * pixels_;
    }
    /// The window's pixels, as the last frame left them.
    char* window() const { return static_cast<char*>(window_); }
    /// None where the server reads no shared memory.
    XShmSegmentInfo* segment() { return shared_ ? &segment_ : nullptr; }

private:
    static void* map(std::size_t bytes) {
        void* memory =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : memory;
    }

    // Offers the server memory to read the frames from; false where it cannot.
    bool share(std::size_t bytes) {
        int code = 0;
        int firstEvent = 0;
        int firstError = 0;
        if (!XShmQueryExtension(display_) ||
            !XQueryExtension(display_, "MIT-SHM", &code, &firstEvent, &firstError)) {
            return false;
        }
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return false;
        void* const memory = shmat(segment_.shmid, nullptr, 0);
        // The segment goes once both sides have let it go.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (reinterpret_cast<std::intptr_t>(memory) == -1) return false;
        segment_.shmaddr = static_cast<char*>(memory);
        segment_.readOnly = False;

        const OptionalRequests attach(code);
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        if (attach.refused()) {
            shmdt(segment_.shmaddr);
            return false;
        }
        window_ = memory;
        shared_ = true;
        return true;
    }

    void release() {
        const std::size_t bytes = pixels_ * 4;
        if (painted_) munmap(painted_, 2 * bytes);
        if (shared_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
            shmdt(segment_.shmaddr);
        } else if (window_) {
            munmap(window_, bytes);
        }
    }

    Display* display_;
    std::size_t pixels_;
    void* painted_ = nullptr;
    void* window_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
};

namespace {

// Pixels of a change that goes through the connection rather than through shared memory: about a
// tenth of a frame of 768 by 1024.
constexpr int largestPlainPut = 80'000;

// Frames of one size for a window whose colour has 30 bits, for which SDL makes no surface. They
// are painted on two buffers in turn, so that the one painted before says what changed; only that
// is converted, in bands on the frame's workers, and put.
class DeepColour final : public FrameOutput {
public:
    DeepColour(Display* display, ::Window window, Visual* visual, DeepColourWindow::Memory& memory,
               Workers& workers, int width, int height)
        : display_(display),
          window_(window),
          memory_(memory),
          workers_(workers),
          width_(width),
          height_(height),
          context_(XCreateGC(display, window, 0, nullptr)) {
        if (XShmSegmentInfo* segment = memory.segment()) {
            image_ = XShmCreateImage(display, visual, deepColourDepth, ZPixmap, nullptr, segment,
                                     width, height);
            if (image_) image_->data = memory.window();
        } else {
            image_ = XCreateImage(display, visual, deepColourDepth, ZPixmap, 0, memory.window(),
                                  width, height, 32, width * 4);
        }
        if (!image_ || image_->bits_per_pixel != 32 || image_->bytes_per_line != width * 4) {
            release();
            throw std::runtime_error("cannot show the picture: the window's pixels cannot be made");
        }
    }
    ~DeepColour() override { release(); }

    PixelBuffer canvas() override {
        return {memory_.painted(current_), width_, height_, width_ * 4};
    }

    void show() override {
        const std::uint32_t* const now = memory_.painted(current_);
        const std::uint32_t* const before = memory_.painted(1 - current_);
        current_ = 1 - current_;
        const bool whole = std::exchange(whole_, false);
        // The server reads shared memory when it gets to the put: the last one must be done before
        // its pixels change.
        if (std::exchange(putPending_, false)) XSync(display_, False);
        const Region region = convertChanges(
            {now, before, reinterpret_cast<std::uint32_t*>(image_->data), width_, height_}, whole,
            workers_);
        if (region.empty()) return;
        // A small change, such as a drag's, goes through the connection, which has taken its pixels
        // once the call returns: the next frame need not wait for the server to answer.
        if (memory_.segment() && region.width() * region.height() > largestPlainPut) {
            XShmPutImage(display_, window_, context_, image_, region.left, region.top, region.left,
                         region.top, region.width(), region.height(), False);
            putPending_ = true;
        } else {
            XPutImage(display_, window_, context_, image_, region.left, region.top, region.left,
                      region.top, region.width(), region.height());
        }
        XFlush(display_);
    }

    void showWholeNext() override { whole_ = true; }

private:
    void release() {
        if (putPending_) XSync(display_, False);
        if (image_) {
            image_->data = nullptr;  // The pixels are the memory's, not Xlib's.
            XDestroyImage(image_);
        }
        XFreeGC(display_, context_);
    }

    Display* display_;
    ::Window window_;
    DeepColourWindow::Memory& memory_;
    Workers& workers_;
    int width_;
    int height_;
    GC context_;
    XImage* image_ = nullptr;
    /// Which of the memory's two buffers the next frame is painted on.
    int current_ = 0;
    bool putPending_ = false;
    /// Nothing of this size is on the screen yet.
    bool whole_ = true;
};

}  // namespace

DeepColourWindow::DeepColourWindow(Display* display, ::Window window,
                                   const XWindowAttributes& attributes)
    : display_(display),
      window_(window),
      visual_(attributes.visual),
      screenPixels_(static_cast<std::size_t>(attributes.screen->width) *
                    attributes.screen->height) {
    // The pixels are written in one order of 10-bit channels.
    if (visual_->red_mask != 0x3FF00000 || visual_->green_mask != 0xFFC00 ||
        visual_->blue_mask != 0x3FF) {
        throw std::runtime_error(
            "the window's 30-bit colour keeps its channels in an order the painter cannot show");
    }
}

DeepColourWindow::~DeepColourWindow() = default;

std::unique_ptr<FrameOutput> DeepColourWindow::output(int width, int height, Workers& workers) {
    const auto pixels = static_cast<std::size_t>(width) * height;
    if (!memory_ || memory_->pixels() < pixels) {
        memory_.reset();
        memory_ = std::make_unique<Memory>(display_, std::max(pixels, screenPixels_));
    }
    return std::make_unique<DeepColour>(display_, window_, visual_, *memory_, workers, width,
                                        height);
}

}  // namespace wordsearch
