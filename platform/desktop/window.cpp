#include "platform/desktop/window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/log.h"
#include "platform/desktop/running_game.h"

#include <SDL_syswm.h>  // Last: Xlib's macros would clash with names in the headers above.

namespace wordsearch {
namespace {

// SDL counts a frame's bytes in an int: 16384 by 16384 pixels of four bytes stay well within it.
constexpr int largestFrameSide = 16384;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// A new surface is fresh memory, which the first frame would otherwise fault in a page at a time:
// for a large window, a third of the time it takes. Where the system cannot, nothing is lost.
void populate(const SDL_Surface& surface) {
#ifdef MADV_POPULATE_WRITE
    auto* const pixels = static_cast<char*>(surface.pixels);
    const auto intoPage = reinterpret_cast<std::uintptr_t>(pixels) % sysconf(_SC_PAGESIZE);
    const auto bytes = static_cast<std::size_t>(surface.h) * surface.pitch + intoPage;
    madvise(pixels - intoPage, bytes, MADV_POPULATE_WRITE);
#endif
}

Size toSize(int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

// What X said went wrong, kept by its handlers until the frame loop can throw it. Xlib's own
// handlers print several lines and end the program at once. X answers a request late, and SDL
// sends its wake-ups to the window over a second connection, so that an error about the window can
// come after the game has destroyed it; that one is no fault.
struct XTrouble {
    std::atomic<::Window> window = 0;
    std::atomic<bool> windowLetGo = false;
    std::atomic<bool> windowLost = false;
    std::atomic<bool> refused = false;
    /// The first refusal's words. Xlib calls the handler on the thread that reads the answer, and
    /// SDL's wake-ups, sent from the picture workers, have a connection of their own.
    std::mutex refusalMutex;
    std::array<char, 160> refusal{};
};
XTrouble xTrouble;

int keepXError(Display* display, XErrorEvent* error) {
    if (error->resourceid == xTrouble.window) {
        if (!xTrouble.windowLetGo) xTrouble.windowLost = true;
        return 0;
    }
    const std::scoped_lock lock(xTrouble.refusalMutex);
    if (!xTrouble.refused) {
        XGetErrorText(display, error->error_code, xTrouble.refusal.data(),
                      static_cast<int>(xTrouble.refusal.size()));
        xTrouble.refused = true;
    }
    return 0;
}

// A lost connection cannot be carried back to the frame loop: SDL goes on dispatching what Xlib had
// queued, and reads answers that can no longer come, or waits for them in a loop that Xlib would
// spin for ever. So the game ends here, with its one line, as Xlib would end it with several.
int endOnXConnectionLost(Display* /*display*/) {
    logLine("error", "the connection to the display was lost");
    std::_Exit(EXIT_FAILURE);
}

void throwXTrouble() {
    if (xTrouble.windowLost)
        throw std::runtime_error("the window was destroyed by another program");
    if (xTrouble.refused) {
        const std::scoped_lock lock(xTrouble.refusalMutex);
        throw std::runtime_error(std::string("the display refused a request: ") +
                                 xTrouble.refusal.data());
    }
}

}  // namespace

/// Converts each frame to the window's pixels and puts it there through Xlib.
class DeepColour {
public:
    /// None for a window of any other depth.
    static std::unique_ptr<DeepColour> of(Display* display, ::Window window) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.depth != 30) {
            return nullptr;
        }
        const Visual& visual = *attributes.visual;
        // SDL converts to one order of 10-bit channels.
        if (visual.red_mask != 0x3FF00000 || visual.green_mask != 0xFFC00 ||
            visual.blue_mask != 0x3FF) {
            throw std::runtime_error(
                "the window's 30-bit colour keeps its channels in an order the painter cannot "
                "show");
        }
        return std::unique_ptr<DeepColour>(new DeepColour(display, window, attributes.visual));
    }
    DeepColour(const DeepColour&) = delete;
    DeepColour& operator=(const DeepColour&) = delete;
    ~DeepColour() { XFreeGC(display_, context_); }

    void show(const SDL_Surface& frame) {
        const int pitch = frame.w * 4;
        pixels_.resize(static_cast<std::size_t>(frame.w) * frame.h);
        if (SDL_ConvertPixels(frame.w, frame.h, frame.format->format, frame.pixels, frame.pitch,
                              SDL_PIXELFORMAT_ARGB2101010, pixels_.data(), pitch) != 0) {
            fail("cannot convert the picture to the window's pixel format");
        }
        XImage* image =
            XCreateImage(display_, visual_, 30, ZPixmap, 0, reinterpret_cast<char*>(pixels_.data()),
                         frame.w, frame.h, 32, pitch);
        if (!image) throw std::runtime_error("cannot show the picture: out of memory");
        XPutImage(display_, window_, context_, image, 0, 0, 0, 0, frame.w, frame.h);
        image->data = nullptr;  // The pixels stay this object's own.
        XFree(image);
        XFlush(display_);
    }

private:
    DeepColour(Display* display, ::Window window, Visual* visual)
        : display_(display),
          window_(window),
          visual_(visual),
          context_(XCreateGC(display, window, 0, nullptr)) {}

    Display* display_;
    ::Window window_;
    Visual* visual_;
    GC context_;
    std::vector<Uint32> pixels_;
};

void takeXErrors() {
    XSetErrorHandler(keepXError);
    XSetIOErrorHandler(endOnXConnectionLost);
}

Window::Window(const Video& /*video*/, const std::string& title, SDL_Point size) {
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) fail("cannot open a window");
    // A window manager keeps to this; a program that resizes the window itself is undone in
    // surface().
    const SDL_Point largest = largestSize();
    SDL_SetWindowMaximumSize(window_.get(), largest.x, largest.y);

    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window_.get(), &system) && system.subsystem == SDL_SYSWM_X11) {
        xWindow_ = system.info.x11.window;
        xTrouble.window = xWindow_;
        xTrouble.windowLetGo = false;
        deepColour_ = DeepColour::of(system.info.x11.display, xWindow_);
    }
}

Window::~Window() {
    xTrouble.windowLetGo = true;
    // SDL hides a window before it destroys it, and waits for X to say that it is unmapped; of a
    // window that is gone already X says nothing more, so the game says it in X's place.
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (xTrouble.windowLost && SDL_GetWindowWMInfo(window_.get(), &system) &&
        system.subsystem == SDL_SYSWM_X11) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = system.info.x11.display;
        unmapped.xunmap.event = xWindow_;
        unmapped.xunmap.window = xWindow_;
        XPutBackEvent(system.info.x11.display, &unmapped);
    }
}

void Window::handle(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == xWindow_) {
            xTrouble.windowLost = true;
        }
    }
    throwXTrouble();
}

SDL_Point Window::largestSize() const {
    int width = 0;
    int pixelsWide = 0;
    SDL_GetWindowSize(window_.get(), &width, nullptr);
    SDL_GetWindowSizeInPixels(window_.get(), &pixelsWide, nullptr);
    // On a high-density screen a unit of the window's size is more than one pixel of its frame.
    const int pixelsPerUnit = std::max(1, (pixelsWide + width - 1) / std::max(width, 1));
    return {largestFrameSide / pixelsPerUnit, largestFrameSide / pixelsPerUnit};
}

Size Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return toSize(width, height);
}

Size Window::frameSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
    // The surface, which SDL makes at the next frame, is no larger.
    return toSize(std::min(width, largestFrameSide), std::min(height, largestFrameSide));
}

void Window::show(Controller& controller, Painter& painter) {
    // Pictures are scaled on the workers while SDL makes a surface of a new size.
    painter.prepare(controller);
    SDL_Surface& frame = surface();
    // The surface may be ahead of the resize events that have been read so far.
    if (const Size size = toSize(frame.w, frame.h); size != controller.view()->frameSize) {
        controller.resize(size);
    }
    SDL_Surface& painted = converted_ ? *converted_ : frame;
    painter.paint(controller, {painted.pixels, painted.w, painted.h, painted.pitch});
    if (deepColour_) {
        deepColour_->show(painted);
        throwXTrouble();
        return;
    }
    if (converted_ && SDL_BlitSurface(converted_.get(), nullptr, &frame, nullptr) != 0) {
        fail("cannot convert the picture to the window's pixel format");
    }
    if (SDL_UpdateWindowSurface(window_.get()) != 0) fail("cannot show the picture");
    throwXTrouble();
}

SDL_Surface& Window::surface() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    if (const SDL_Point largest = largestSize(); width > largest.x || height > largest.y) {
        SDL_SetWindowSize(window_.get(), std::min(width, largest.x), std::min(height, largest.y));
    }
    if (deepColour_) {
        // SDL makes no surface for such a window: the frame is painted on one of the game's own.
        const Size frame = frameSize();
        const int frameWidth = static_cast<int>(frame.width);
        const int frameHeight = static_cast<int>(frame.height);
        if (!converted_ || converted_->w != frameWidth || converted_->h != frameHeight) {
            converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32,
                                                            SDL_PIXELFORMAT_XRGB8888));
            if (!converted_) fail("cannot draw on the window");
        }
        return *converted_;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) fail("cannot draw on the window");
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
        converted_.reset();
        if (surface->pixels != populated_) {
            populated_ = surface->pixels;
            populate(*surface);
        }
    } else if (!converted_ || converted_->w != surface->w || converted_->h != surface->h) {
        // Painted as on any other screen, then converted as it is shown.
        converted_.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                        SDL_PIXELFORMAT_XRGB8888));
        if (!converted_) fail("cannot draw on the window");
    }
    return *surface;
}

}  // namespace wordsearch
