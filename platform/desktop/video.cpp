#include "platform/desktop/video.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/desktop/display_connection.h"
#include "platform/desktop/running_game.h"
#include "platform/desktop/x11.h"

namespace wordsearch {
namespace {

constexpr SDL_Point shape{3, 4};
constexpr SDL_Point fullSize{768, 1024};
// A guess: how tall the title bar is cannot be asked until the window is on the screen.
constexpr int titleBarHeight = 40;
// A live display answers SDL's start in milliseconds, in seconds on a loaded machine; one that has
// not in this time has stopped (a stopped server, a stalled forwarded connection), and the player
// would be left with neither a window nor a word.
constexpr std::chrono::seconds displayAnswerLimit{30};

}  // namespace

SDL_Point openingSize(const SDL_Rect& usableScreen) {
    const int fitting =
        std::min(usableScreen.w / shape.x, (usableScreen.h - titleBarHeight) / shape.y);
    const int unit = std::clamp(fitting, 1, fullSize.x / shape.x);
    return {unit * shape.x, unit * shape.y};
}

Video::Events::Events() {
    if (startSdl(SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
}

Video::Events::~Events() {
    quitSdl();
}

Video::Video() {
    signals_.takeFromSdl();
    takeXErrors();
    // Left to itself, SDL falls back to a driver that shows nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    int started = 0;
    {
        const Deadline answered = answering();
        // SDL's own words ("x11 not available") name neither the display nor why.
        if (const std::optional<std::string> why = whyNoConnection()) {
            throw std::runtime_error("no display to open a window on: " + displayName() + ": " +
                                     *why);
        }
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        throw std::runtime_error("no display to open a window on: " + displayName() +
                                 (SDL_getenv("DISPLAY") ? std::string(": ") + SDL_GetError() : ""));
    }

    // On X11 this keeps OpenGL from loading. The other drivers cannot show a surface without it.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_StopTextInput();  // An input method would keep keys for itself.
    // On X11 they tell Input which keys are down as the focus comes.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

Deadline Video::answering() const {
    return {signals_, displayAnswerLimit,
            "error: the display gave no answer within " +
                std::to_string(displayAnswerLimit.count()) + " seconds: " + displayName()};
}

SDL_Point Video::openingSize() const {
    SDL_Rect screen{};
    return SDL_GetDisplayUsableBounds(0, &screen) == 0 ? wordsearch::openingSize(screen) : fullSize;
}

}  // namespace wordsearch
