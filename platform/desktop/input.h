// Turns the desktop's mouse, fingers and keys into the controller's touches and key releases.
#pragma once

#include <SDL.h>

#include <optional>
#include <set>

#include "engine/controller.h"

namespace wordsearch {

class Input {
public:
    /// The window as it is now, which may be later than the event.
    struct WindowState {
        Size size;
        bool hasFocus = true;
    };

    explicit Input(Controller& controller) : controller_(controller) {}

    void handle(const SDL_Event& event, const WindowState& window);

private:
    void handleMouse(const SDL_Event& event, Size window);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleKey(const SDL_KeyboardEvent& key, bool hasFocus);
    void handleWindow(const SDL_WindowEvent& window);

    /// Places are in fractions of the window.
    void begin(TouchId id, Point place);
    void move(TouchId id, Point place);
    void end(TouchId id, Point place);
    Point toPixels(Point place) const;

    Controller& controller_;
    std::set<TouchId> touches_;
    std::set<SDL_Scancode> keysDown_;
    std::optional<Uint32> focusGainedAt_;
};

}  // namespace wordsearch
