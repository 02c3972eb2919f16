// Turns the desktop's mouse, fingers and keys into the controller's touches and key releases.
#pragma once

#include <SDL.h>

#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/controller.h"

namespace wordsearch {

class Input {
public:
    /// The window as it is now, which may be later than the event.
    struct WindowState {
        Size size;
        /// As SDL answers after gathering all the events waiting, of which this may be the first.
        bool hasFocus = true;
    };

    /// The keys that are down now, as far as the keyboard's state tells.
    using KeysDown = std::function<std::set<SDL_Scancode>()>;

    /// Asks SDL for the keys that are down.
    static std::set<SDL_Scancode> keysDownNow();

    /// Starts as the window does, without the focus. Where the window system tells nothing,
    /// `keysDown` is asked whenever the window gets the focus.
    explicit Input(Controller& controller, KeysDown keysDown = keysDownNow);

    /// Takes every event, the window system's (`SDL_SYSWMEVENT`) included where they are enabled.
    void handle(const SDL_Event& event, const WindowState& window);

private:
    /// What a key that is down will do when it is released.
    enum class Press {
        /// Pressed while the window had the focus.
        Counts,
        /// Down since before the window had the focus: its release does not count.
        HeldFromBefore,
    };

    void handleMouse(const SDL_Event& event, Size window);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    /// An X key event, which SDL hands on just before what it makes of it.
    struct XKey {
        bool press;
        unsigned keycode;
    };

    void handleKey(const SDL_KeyboardEvent& key, bool focusNow, std::optional<XKey> xKey);
    void handleWindow(const SDL_WindowEvent& window);
    void handleWindowSystem(const SDL_SysWMmsg& message);
    void takeTheFocus();

    /// Places are in fractions of the window.
    void begin(TouchId id, Point place);
    void move(TouchId id, Point place);
    void end(TouchId id, Point place);
    /// Ends the touch where it can press nothing.
    void interrupt(TouchId id);
    Point toPixels(Point place) const;

    Controller& controller_;
    KeysDown keysDown_;
    std::set<TouchId> touches_;
    std::map<SDL_Scancode, Press> pressed_;
    /// As the focus events handled so far tell, which SDL queues in order with the keys.
    bool hasFocus_ = false;

    // On X11 only, where SDL hands on the window system's events.
    /// From X's first event on, which comes before the window's first focus.
    bool onX11_ = false;
    /// The keys, by X keycode, that were down when the focus last came and not released since.
    std::bitset<256> downAtFocus_;
    /// The X key event that SDL turns into the event after it.
    std::optional<XKey> xKey_;
};

}  // namespace wordsearch
