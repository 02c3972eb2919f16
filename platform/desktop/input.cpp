#include "platform/desktop/input.h"

#include <SDL_syswm.h>  // Last: Xlib's macros would clash with names in the headers above.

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
    : controller_(controller), keysDown_(std::move(keysDown)) {}

void Input::handle(const SDL_Event& event, const WindowState& window) {
    // SDL hands on an X event just before what it makes of it, so this is for this event alone.
    const std::optional<XKey> xKey = std::exchange(xKey_, std::nullopt);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: handleMouse(event, window.size); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event.tfinger); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key, window.hasFocus, xKey); break;
        case SDL_WINDOWEVENT: handleWindow(event.window); break;
        case SDL_SYSWMEVENT: handleWindowSystem(*event.syswm.msg); break;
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

// A key counts at its release if it went down while the window had the focus, however long it
// was held. SDL does not tell of a key other than a modifier that is held as the focus comes, and
// that key's first auto-repeat then arrives as a plain first press. On X11 the window system tells
// which keys were down at that moment. Elsewhere every first press counts: on Wayland the
// compositor repeats no key and SDL repeats only those whose press it saw, so a key held as the
// focus comes brings no press. SDL gathers every event waiting before the game handles the first,
// so the focus at a key is what the window events before it say, and not SDL's answer now.
void Input::handleKey(const SDL_KeyboardEvent& key, bool focusNow, std::optional<XKey> xKey) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key.type == SDL_KEYUP) {
        const auto press = pressed_.extract(code);
        // SDL makes up a release of each key down as the focus goes, queued just ahead of the news
        // of it. On X11 a real one comes straight after X's release; elsewhere only SDL's answer
        // now can tell them apart, and only if the focus has not come back since.
        const bool real = onX11_ ? xKey && !xKey->press : focusNow;
        if (real && !press.empty() && press.mapped() == Press::Counts) controller_.keyReleased();
        return;
    }
    // Another press of a key that is down is an auto-repeat, marked as one or not.
    if (pressed_.contains(code)) return;
    const bool downAtFocus =
        xKey && xKey->press && xKey->keycode < downAtFocus_.size() && downAtFocus_[xKey->keycode];
    if (!hasFocus_ || key.repeat || downAtFocus) {
        pressed_[code] = Press::HeldFromBefore;
    } else if (isForTheGame(key.keysym)) {
        pressed_[code] = Press::Counts;
    }
}

void Input::handleWindow(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) takeTheFocus();
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) hasFocus_ = false;
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST || window.event == SDL_WINDOWEVENT_MINIMIZED) {
        pressed_.clear();
        while (!touches_.empty()) interrupt(*touches_.begin());
    }
}

// X follows each FocusIn with the keyboard's state at that moment (KeymapNotify), ahead of any key
// pressed after it; SDL looks at the keyboard too, but keeps only the modifiers. X tells the state
// again as the pointer comes in, when a key down since the focus is in `pressed_` already.
void Input::handleWindowSystem(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return;
    onX11_ = true;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
        case KeymapNotify:
            for (std::size_t keycode = 0; keycode < downAtFocus_.size(); ++keycode) {
                downAtFocus_[keycode] =
                    (event.xkeymap.key_vector[keycode / 8] >> (keycode % 8)) & 1;
            }
            break;
        case KeyPress: xKey_ = XKey{true, event.xkey.keycode}; break;
        // SDL asks X to mark auto-repeats, so that a key's release is sent only once it is let go.
        case KeyRelease:
            xKey_ = XKey{false, event.xkey.keycode};
            if (event.xkey.keycode < downAtFocus_.size()) downAtFocus_.reset(event.xkey.keycode);
            break;
        default: break;
    }
}

void Input::takeTheFocus() {
    hasFocus_ = true;
    pressed_.clear();
    // SDL's keyboard state is the one after all the events it has gathered, some of which may be
    // presses after the focus came; on X11 the window system's own state comes in their place.
    if (onX11_) return;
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
