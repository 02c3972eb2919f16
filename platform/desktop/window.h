// The game's window on the desktop, with the pixels that the painter draws on.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "platform/desktop/video.h"
#include "platform/handle.h"
#include "platform/paint/painter.h"

namespace wordsearch {

/// Shows frames where the window's colour has 30 bits, for which SDL makes no surface.
class DeepColour;

class Window {
public:
    /// Opens at `size` on the screen that `video` leads to.
    Window(const Video& video, const std::string& title, SDL_Point size);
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
    /// The largest size, in the units of size(), whose frame SDL can make.
    SDL_Point largestSize() const;
    /// The window's own. Shrinks a window grown past the largest size first.
    SDL_Surface& surface();

    Handle<SDL_Window, SDL_DestroyWindow> window_;
    /// The window's X id, on X11.
    unsigned long xWindow_ = 0;
    const void* populated_ = nullptr;
    /// What the painter paints on where the window's pixels are of a format it does not draw.
    Handle<SDL_Surface, SDL_FreeSurface> converted_;
    std::unique_ptr<DeepColour> deepColour_;
};

/// Hands X's errors to the game's own handlers. Called before SDL's video starts, so that SDL hands
/// them on and puts them back as it ends.
void takeXErrors();

}  // namespace wordsearch
