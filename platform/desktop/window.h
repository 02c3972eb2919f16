// The game's window on the desktop, with the pixels that the painter draws on.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/geometry.h"
#include "platform/handle.h"
#include "platform/paint/painter.h"

namespace wordsearch {

class Window {
public:
    /// Throws when there is no display.
    explicit Window(const std::string& title);

    /// In the units of mouse events. On a high-density screen that is less than the frame size.
    Size size() const;
    Size frameSize();
    bool hasFocus() const { return SDL_GetKeyboardFocus() == window_.get(); }

    void show(Controller& controller, Painter& painter);

private:
    struct Video {
        Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video() { SDL_Quit(); }
    };

    SDL_Surface& surface();

    Video video_;
    Handle<SDL_Window, SDL_DestroyWindow> window_;
};

/// 768 by 1024, or the largest size of that shape that fits the screen with its title bar.
SDL_Point openingSize(const SDL_Rect& usableScreen);

}  // namespace wordsearch
