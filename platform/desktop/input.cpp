#include "platform/desktop/input.h"

#include <limits>
#include <utility>

namespace wordsearch {
namespace {

constexpr TouchId mouse = std::numeric_limits<TouchId>::min();

// Where an interrupted touch moves before it ends: off every button, so that it presses none.
constexpr Point nowhere{-10, -10};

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

std::set<SDL_Scancode> Input::keysDownNow() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    std::set<SDL_Scancode> down;
    for (int code = 0; code < count; ++code) {
        if (state[code]) down.insert(static_cast<SDL_Scancode>(code));
    }
    return down;
}

Input::Input(Controller& controller, KeysDown keysDown)
    : controller_(controller), keysDown_(std::move(keysDown)) {
    takeTheFocus();  // The window may already have it.
}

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

// Only a key that goes down while the window has the focus, and was not down already, counts at
// its release. SDL does not tell of a key other than a modifier that is held as the focus comes,
// and that key's auto-repeat then arrives as a plain first press. Auto-repeat runs at its rate from
// the start, while a new press repeats only once held past the repeat delay; so a first press that
// repeats before its release is taken for a key held from before. Once a key has been seen
// released, its presses count however long they are held.
void Input::handleKey(const SDL_KeyboardEvent& key, bool hasFocus) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key.type == SDL_KEYUP) {
        const auto press = pressed_.extract(code);
        // SDL makes up releases when the focus goes, and queues them ahead of the news of it.
        if (!hasFocus) return;
        releasedSinceFocus_.insert(code);
        if (!press.empty() && press.mapped() != Press::HeldFromBefore) controller_.keyReleased();
        return;
    }
    if (const auto down = pressed_.find(code); down != pressed_.end()) {
        // Another press of a key that is down is an auto-repeat, marked as one or not.
        if (down->second == Press::Unsure) down->second = Press::HeldFromBefore;
        return;
    }
    if (!hasFocus || key.repeat) {
        pressed_[code] = Press::HeldFromBefore;
    } else if (isForTheGame(key.keysym)) {
        pressed_[code] = releasedSinceFocus_.contains(code) ? Press::Counts : Press::Unsure;
    }
}

void Input::handleWindow(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) takeTheFocus();
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST || window.event == SDL_WINDOWEVENT_MINIMIZED) {
        pressed_.clear();
        releasedSinceFocus_.clear();
        while (!touches_.empty()) interrupt(*touches_.begin());
    }
}

void Input::takeTheFocus() {
    pressed_.clear();
    releasedSinceFocus_.clear();
    for (const SDL_Scancode code : keysDown_()) pressed_[code] = Press::HeldFromBefore;
}

void Input::begin(TouchId id, Point place) {
    interrupt(id);  // In case its last release was lost.
    touches_.insert(id);
    controller_.touchBegan(id, toPixels(place));
}

void Input::move(TouchId id, Point place) {
    if (touches_.contains(id)) controller_.touchMoved(id, toPixels(place));
}

void Input::end(TouchId id, Point place) {
    if (touches_.erase(id) > 0) controller_.touchEnded(id, toPixels(place));
}

void Input::interrupt(TouchId id) {
    // A button fires at the end of a touch that began on it, unless the touch moved off it.
    if (!touches_.contains(id)) return;
    controller_.touchMoved(id, toPixels(nowhere));
    end(id, nowhere);
}

Point Input::toPixels(Point place) const {
    const Size frame = controller_.view()->frameSize;
    return {place.x * frame.width, place.y * frame.height};
}

}  // namespace wordsearch
