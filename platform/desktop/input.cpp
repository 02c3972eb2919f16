#include "platform/desktop/input.h"

#include <limits>

namespace wordsearch {
namespace {

constexpr TouchId mouse = std::numeric_limits<TouchId>::min();

// Where an interrupted touch ends: on no button, so that it presses none.
constexpr Point nowhere{-10, -10};

// A key that is held while the focus arrives is reported as pressed within so many milliseconds.
constexpr Uint32 heldKeyDelay = 50;

bool isForTheGame(const SDL_Keysym& key) {
    if (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) return false;  // A desktop shortcut.
    if (!(key.sym & SDLK_SCANCODE_MASK)) return key.sym != SDLK_UNKNOWN;

    switch (key.sym) {
        case SDLK_AC_BACK: return true;
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_PRINTSCREEN:
        case SDLK_POWER:
        case SDLK_MUTE:
        case SDLK_VOLUMEUP:
        case SDLK_VOLUMEDOWN: return false;
        default: return key.sym < SDLK_LCTRL;  // From there on: modifiers, then media keys.
    }
}

}  // namespace

void Input::handle(const SDL_Event& event, const WindowState& window) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: handleMouse(event, window.size); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key, window.hasFocus); break;
        case SDL_WINDOWEVENT: handleWindow(event.window); break;
        default: break;
    }
}

void Input::handleMouse(const SDL_Event& event, Size window) {
    const auto place = [window](int x, int y) {
        return Point{static_cast<float>(x) / window.width, static_cast<float>(y) / window.height};
    };
    // SDL repeats a real finger as a mouse with the id SDL_TOUCH_MOUSEID.
    if (event.type == SDL_MOUSEMOTION) {
        const SDL_MouseMotionEvent& motion = event.motion;
        if (motion.which != SDL_TOUCH_MOUSEID) move(mouse, place(motion.x, motion.y));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        begin(mouse, place(button.x, button.y));
    } else {
        end(mouse, place(button.x, button.y));
    }
}

void Input::handleFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    const Point place{finger.x, finger.y};
    switch (finger.type) {
        case SDL_FINGERDOWN: begin(finger.fingerId, place); break;
        case SDL_FINGERMOTION: move(finger.fingerId, place); break;
        default: end(finger.fingerId, place); break;
    }
}

void Input::handleKey(const SDL_KeyboardEvent& key, bool hasFocus) {
    if (key.type == SDL_KEYDOWN) {
        const bool cameWithFocus = focusGainedAt_ && key.timestamp - *focusGainedAt_ < heldKeyDelay;
        if (!key.repeat && !cameWithFocus && isForTheGame(key.keysym)) {
            keysDown_.insert(key.keysym.scancode);
        }
        return;
    }
    // SDL makes up releases when the focus goes, and queues them ahead of the news that it went.
    if (keysDown_.erase(key.keysym.scancode) > 0 && hasFocus) controller_.keyReleased();
}

void Input::handleWindow(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusGainedAt_ = window.timestamp;
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST || window.event == SDL_WINDOWEVENT_MINIMIZED) {
        keysDown_.clear();
        while (!touches_.empty()) end(*touches_.begin(), nowhere);
    }
}

void Input::begin(TouchId id, Point place) {
    end(id, nowhere);  // In case its last release was lost.
    touches_.insert(id);
    controller_.touchBegan(id, toPixels(place));
}

void Input::move(TouchId id, Point place) {
    if (touches_.contains(id)) controller_.touchMoved(id, toPixels(place));
}

void Input::end(TouchId id, Point place) {
    if (touches_.erase(id) > 0) controller_.touchEnded(id, toPixels(place));
}

Point Input::toPixels(Point place) const {
    const Size frame = controller_.view()->frameSize;
    return {place.x * frame.width, place.y * frame.height};
}

}  // namespace wordsearch
