#include "platform/desktop/window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace wordsearch {
namespace {

// SDL counts a frame's bytes in an int: 16384 by 16384 pixels of four bytes stay well within it.
constexpr int largestFrameSide = 16384;
// What X's own programs and a window manager know the game's window by, as they know its program.
constexpr auto className = "wordsearch";
// Bits of colour in a pixel of the screens that frames reach: through SDL, converted by SDL where
// the pixels are not the painter's, and through X itself at 30, where SDL makes no surface.
constexpr std::array drawnDepths{15, 16, 24, 30};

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

// The window's own surface, of the painter's pixels: painted on, then shown by SDL.
class OwnSurface final : public FrameOutput {
public:
    OwnSurface(SDL_Window& window, SDL_Surface& surface) : window_(window), surface_(surface) {
        populate(surface);
    }

    PixelBuffer canvas() override {
        return {surface_.pixels, surface_.w, surface_.h, surface_.pitch};
    }
    void show() override {
        if (SDL_UpdateWindowSurface(&window_) != 0) fail("cannot show the picture");
    }

private:
    SDL_Window& window_;
    SDL_Surface& surface_;
};

// A copy of the window's surface in the painter's pixels, which SDL converts to the window's own as
// it shows the frame.
class ConvertedCopy final : public FrameOutput {
public:
    ConvertedCopy(SDL_Window& window, SDL_Surface& surface)
        : window_(window),
          surface_(surface),
          copy_(SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32,
                                               SDL_PIXELFORMAT_XRGB8888)) {
        if (!copy_) fail("cannot draw on the window");
    }

    PixelBuffer canvas() override { return {copy_->pixels, copy_->w, copy_->h, copy_->pitch}; }
    void show() override {
        if (SDL_BlitSurface(copy_.get(), nullptr, &surface_, nullptr) != 0) {
            fail("cannot convert the picture to the window's pixel format");
        }
        if (SDL_UpdateWindowSurface(&window_) != 0) fail("cannot show the picture");
    }

private:
    SDL_Window& window_;
    SDL_Surface& surface_;
    Handle<SDL_Surface, SDL_FreeSurface> copy_;
};

}  // namespace

Window::Window(const Video& video, const std::string& title, SDL_Point size, Workers& workers)
    : video_(video), workers_(workers) {
    const Deadline answering = video.answering();
    // Hidden until it has the game's names, which a window manager reads as it is shown.
    window_.reset(SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window_) fail("cannot open a window");
    // A window manager keeps to this; a program that resizes the window itself is undone in
    // output().
    const SDL_Point largest = largestSize();
    SDL_SetWindowMaximumSize(window_.get(), largest.x, largest.y);

    xWindow_ = XWindow::of(*window_);
    if (xWindow_) {
        if (std::ranges::find(drawnDepths, xWindow_->depth()) == drawnDepths.end()) {
            std::string drawn;
            for (const int depth : drawnDepths) {
                drawn += (drawn.empty()                 ? ""
                          : depth == drawnDepths.back() ? " and "
                                                        : ", ") +
                         std::to_string(depth);
            }
            throw std::runtime_error("cannot draw on a screen of " +
                                     std::to_string(xWindow_->depth()) +
                                     "-bit colour: the game draws on " + drawn + " bits");
        }
        xWindow_->name(className, title);
        // Hidden still where the game was asked to end meanwhile; it ends at its first events.
        if (!xWindow_->map(answering)) return;
    }
    SDL_ShowWindow(window_.get());
}

Window::~Window() = default;

void Window::handle(const SDL_Event& event) {
    if (xWindow_) xWindow_->handle(event);
    if (output_ && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        output_->showWholeNext();
    }
    throwTrouble();
}

void Window::throwTrouble() const {
    if (xWindow_) xWindow_->throwTrouble();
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
    if (std::exchange(shownOnce_, true)) {
        showFrame(controller, painter);
        return;
    }
    // The opening ends once the first frame is on the screen.
    const Deadline answering = video_.answering();
    showFrame(controller, painter);
}

void Window::showFrame(Controller& controller, Painter& painter) {
    // Pictures are scaled on the workers while SDL makes a surface of a new size.
    painter.prepare(controller);
    FrameOutput& frame = output();
    const PixelBuffer canvas = frame.canvas();
    // The surface may be ahead of the resize events that have been read so far.
    if (const Size size = toSize(canvas.width, canvas.height);
        size != controller.view()->frameSize) {
        controller.resize(size);
    }
    painter.paint(controller, canvas);
    frame.show();
    throwTrouble();
}

FrameOutput& Window::output() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    if (const SDL_Point largest = largestSize(); width > largest.x || height > largest.y) {
        SDL_SetWindowSize(window_.get(), std::min(width, largest.x), std::min(height, largest.y));
    }
    // The old one goes first: its memory may be as large as the new one's.
    const auto choose = [this](const Surface& surface, auto make) -> FrameOutput& {
        if (!output_ || outputFor_ != surface) {
            output_.reset();
            output_ = make();
            outputFor_ = surface;
        }
        return *output_;
    };
    if (xWindow_ && xWindow_->deepColour()) {
        // SDL makes no surface for such a window: the frames go through X itself.
        const Size frame = frameSize();
        const Surface sized{nullptr, nullptr, static_cast<int>(frame.width),
                            static_cast<int>(frame.height)};
        return choose(
            sized, [&] { return xWindow_->deepColourOutput(sized.width, sized.height, workers_); });
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) fail("cannot draw on the window");
    return choose(
        {surface, surface->pixels, surface->w, surface->h}, [&]() -> std::unique_ptr<FrameOutput> {
            const Uint32 format = surface->format->format;
            if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
                return std::make_unique<OwnSurface>(*window_, *surface);
            }
            // Painted as on any other screen, then converted as it is shown.
            return std::make_unique<ConvertedCopy>(*window_, *surface);
        });
}

}  // namespace wordsearch
