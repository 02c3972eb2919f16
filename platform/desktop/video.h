// SDL's video, which a window needs, and the size that the window opens at.
#pragma once

#include <SDL.h>

namespace wordsearch {

/// Throws when there is no display.
class Video {
public:
    Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();

    /// 768 by 1024, or the largest size of that shape that fits the screen with its title bar.
    SDL_Point openingSize() const;
};

/// 768 by 1024, or the largest size of that shape that fits the screen with its title bar.
SDL_Point openingSize(const SDL_Rect& usableScreen);

}  // namespace wordsearch
