// SDL's video, which a window needs, and the size that the window opens at.
#pragma once

#include <SDL.h>

#include "platform/desktop/signals.h"

namespace wordsearch {

/// Throws when there is no display, naming it and why. A display that takes the connection but
/// does not answer ends the game with a line after a while; a signal ends it at once.
class Video {
public:
    Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() = default;

    /// Bounds a wait for the display's answer until the window's first frame is on the screen: a
    /// display that has stopped answering ends the game with a line that names it.
    Deadline answering() const;

    /// 768 by 1024, or the largest size of that shape that fits the screen with its title bar.
    SDL_Point openingSize() const;

private:
    /// SDL's events, the first of SDL to start and the last to end.
    struct Events {
        Events();
        Events(const Events&) = delete;
        Events& operator=(const Events&) = delete;
        ~Events();
    };

    // Sees the signals as they were before SDL's events took them.
    SignalsEndTheGame signals_;
    Events events_;
};

/// 768 by 1024, or the largest size of that shape that fits the screen with its title bar.
SDL_Point openingSize(const SDL_Rect& usableScreen);

}  // namespace wordsearch
