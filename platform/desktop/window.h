// The game's window on the desktop, with the pixels that the painter draws on.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "platform/desktop/frame_output.h"
#include "platform/desktop/video.h"
#include "platform/desktop/x11.h"
#include "platform/handle.h"
#include "platform/paint/painter.h"
#include "platform/paint/workers.h"

namespace wordsearch {

/// SDL's window, under the game's own name, and the frames it shows.
class Window {
public:
    /// Opens at `size`, and is shown once a window manager, if there is one, has put it on the
    /// screen. Until its first frame is there, `video` bounds each wait for the display. The
    /// frame's workers convert frames for a screen whose pixels are not the painter's.
    Window(const Video& video, const std::string& title, SDL_Point size, Workers& workers);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Throws when the window is gone (another program destroyed it, or closed the connection to
    /// the display) or the display refused a request. Each event comes here first.
    void handle(const SDL_Event& event);

    /// In the units of mouse events. On a high-density screen that is less than the frame size.
    Size size() const;
    /// In pixels, as the window system has it; the surface to paint on follows at the next frame.
    Size frameSize() const;
    bool hasFocus() const { return SDL_GetKeyboardFocus() == window_.get(); }

    void show(Controller& controller, Painter& painter);

private:
    /// What an output was chosen for: the window's surface as SDL made it, or where SDL makes none,
    /// the frame's size.
    struct Surface {
        const void* surface = nullptr;
        const void* pixels = nullptr;
        int width = 0;
        int height = 0;
        friend bool operator==(const Surface&, const Surface&) = default;
    };

    /// The largest size, in the units of size(), whose frame SDL can make.
    SDL_Point largestSize() const;
    /// How this frame reaches the screen, chosen anew only for a new surface. Shrinks a window
    /// grown past the largest size first.
    FrameOutput& output();
    void throwTrouble() const;

    /// Paints the frame and shows it.
    void showFrame(Controller& controller, Painter& painter);

    const Video& video_;
    Workers& workers_;
    bool shownOnce_ = false;
    Handle<SDL_Window, SDL_DestroyWindow> window_;
    /// On X11. Before SDL's window goes, what X did to it is put right.
    std::unique_ptr<XWindow> xWindow_;
    std::unique_ptr<FrameOutput> output_;
    Surface outputFor_;
};

}  // namespace wordsearch
