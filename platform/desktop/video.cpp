#include "platform/desktop/video.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/desktop/running_game.h"
#include "platform/desktop/window.h"

namespace wordsearch {
namespace {

constexpr SDL_Point shape{3, 4};
constexpr SDL_Point fullSize{768, 1024};
// A guess: how tall the title bar is cannot be asked until the window is on the screen.
constexpr int titleBarHeight = 40;

}  // namespace

SDL_Point openingSize(const SDL_Rect& usableScreen) {
    const int fitting =
        std::min(usableScreen.w / shape.x, (usableScreen.h - titleBarHeight) / shape.y);
    const int unit = std::clamp(fitting, 1, fullSize.x / shape.x);
    return {unit * shape.x, unit * shape.y};
}

Video::Video() {
    takeXErrors();
    // Left to itself, SDL falls back to a driver that shows nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (startSdl(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display to open a window on: ") + SDL_GetError());
    }

    // On X11 this keeps OpenGL from loading. The other drivers cannot show a surface without it.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_StopTextInput();  // An input method would keep keys for itself.
    // On X11 they tell Input which keys are down as the focus comes.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

Video::~Video() {
    quitSdl();
}

SDL_Point Video::openingSize() const {
    SDL_Rect screen{};
    return SDL_GetDisplayUsableBounds(0, &screen) == 0 ? wordsearch::openingSize(screen) : fullSize;
}

}  // namespace wordsearch
