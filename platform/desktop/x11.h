// What the game says to X itself, beneath SDL: X's errors and a lost connection, what X does to the
// game's window, and the window's names. Frames where its colour has 30 bits go by
// deep_colour_output.h.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/desktop/frame_output.h"
#include "platform/desktop/signals.h"

namespace wordsearch {

class Workers;

/// Has X's errors kept for the window that XWindow watches, and a lost connection end the game with
/// its one line. Called before SDL's start, so that SDL hands errors on to these and puts them back
/// as it ends.
void takeXErrors();

/// While it lasts, the display's refusal of a request of one extension is no fault, only noted: for
/// requests the game can do without, such as offering the server shared memory, since frames can
/// then go the plain way. One at a time, on the thread that sends them.
class OptionalRequests {
public:
    /// Of the extension with that major code.
    explicit OptionalRequests(int extension);
    ~OptionalRequests();
    OptionalRequests(const OptionalRequests&) = delete;
    OptionalRequests& operator=(const OptionalRequests&) = delete;

    /// Whether the display refused one so far: once the requests are synced, whether it refused
    /// any.
    bool refused() const;
};

/// The game's window as X has it. What X says went wrong belongs to this window alone: a window
/// made later starts with none of it.
class XWindow {
public:
    /// None where the window is not X's.
    static std::unique_ptr<XWindow> of(SDL_Window& window);
    /// The connection, the window and what X says of it, in Xlib's own types.
    struct Link;
    explicit XWindow(std::unique_ptr<Link> link);
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;
    /// Before SDL takes the window down.
    ~XWindow();

    /// Gives the window the game's class and title, in the words that X's own programs read
    /// whatever the locale. Before the window is shown, since a window manager reads them then.
    void name(const std::string& className, const std::string& title);

    /// Maps the window and waits until X says that it is on the screen, as SDL would wait for ever:
    /// a window manager that is still starting may never act on the request, so it is made again
    /// now and then, each time renewing `answering` once the display has answered. False where
    /// the game was asked to end meanwhile; throws, saying so, where no window manager shows it.
    bool map(const Deadline& answering);

    /// Bits of colour in each of the window's pixels.
    int depth() const;
    /// Whether they have 30, for which SDL makes no surface: frames then go by deepColourOutput.
    bool deepColour() const;

    /// Notes the window's destruction by another program, from an event that SDL passed on.
    void handle(const SDL_Event& event);
    /// Throws when the window is gone or the display refused a request.
    void throwTrouble() const;

    /// Converts frames of that size to 30-bit pixels and puts only what changed on the window. The
    /// frame's workers share the conversion.
    std::unique_ptr<FrameOutput> deepColourOutput(int width, int height, Workers& workers);

private:
    std::unique_ptr<Link> link_;
};

}  // namespace wordsearch
