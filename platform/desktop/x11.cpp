#include "platform/desktop/x11.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "platform/desktop/display_connection.h"
#include "platform/desktop/running_game.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>

#include "platform/desktop/deep_colour_output.h"

namespace wordsearch {
namespace {

// A window manager maps a window in milliseconds, in seconds on a loaded machine. One that has not
// asked again and again for this long never will, and the player would see nothing.
constexpr std::chrono::seconds windowManagerLimit{30};
constexpr std::chrono::milliseconds firstAskAgain{250};
constexpr std::chrono::seconds lastAskAgain{4};
// How soon the host's quit is seen while the window waits to be shown.
constexpr std::chrono::milliseconds quitLook{100};

// What X said went wrong, kept by its handlers until the frame loop can throw it. Xlib's own
// handlers print several lines and end the program at once. X answers a request late, and SDL
// sends its wake-ups to the window over a second connection, so that an error about the window can
// come after the game has destroyed it; that one is no fault.
struct XTrouble {
    std::atomic<::Window> window = 0;
    std::atomic<bool> windowLetGo = false;
    std::atomic<bool> windowLost = false;
    std::atomic<bool> refused = false;
    /// The first refusal's words. Xlib calls the handler on the thread that reads the answer, and
    /// SDL's wake-ups, sent from the picture workers, have a connection of their own.
    std::mutex refusalMutex;
    std::array<char, 160> refusal{};
    /// The extension whose requests are OptionalRequests now, and whether the server refused one.
    std::atomic<int> optional = 0;
    std::atomic<bool> optionalRefused = false;
};
XTrouble xTrouble;

// Whether the error says that the game's window no longer exists: it names the window as no
// window, or as no drawable where a request drew on it. Any other error about the window, such as a
// request that does not match it or that it forbids, is the display's refusal.
bool saysGone(const XErrorEvent& error) {
    return error.resourceid == xTrouble.window &&
           (error.error_code == BadWindow || error.error_code == BadDrawable);
}

int keepXError(Display* display, XErrorEvent* error) {
    if (xTrouble.optional != 0 && error->request_code == xTrouble.optional) {
        xTrouble.optionalRefused = true;
        return 0;
    }
    if (saysGone(*error)) {
        if (!xTrouble.windowLetGo) xTrouble.windowLost = true;
        return 0;
    }
    const std::scoped_lock lock(xTrouble.refusalMutex);
    if (!xTrouble.refused) {
        XGetErrorText(display, error->error_code, xTrouble.refusal.data(),
                      static_cast<int>(xTrouble.refusal.size()));
        xTrouble.refused = true;
    }
    return 0;
}

// A lost connection cannot be carried back to the frame loop: SDL goes on dispatching what Xlib had
// queued, and reads answers that can no longer come, or waits for them in a loop that Xlib would
// spin for ever. So the game ends here, with its one line, as Xlib would end it with several.
int endOnXConnectionLost(Display* display) {
    // xcb closes the connection itself where it cannot hold what the server sent.
    logLine("error",
            xcb_connection_has_error(XGetXCBConnection(display)) == XCB_CONN_CLOSED_MEM_INSUFFICIENT
                ? "out of memory for what the display sent: the connection to it is closed"
                : "the connection to the display was lost");
    endProcessNow(EXIT_FAILURE);
}

Bool isMapNotify(Display* /*display*/, XEvent* event, XPointer window) {
    return static_cast<Bool>(event->type == MapNotify &&
                             event->xmap.window == *reinterpret_cast<::Window*>(window));
}

// A window begins with a clean record: in a process that plays again, the last game's window and
// what befell it are no concern of the next.
void watch(::Window window) {
    const std::scoped_lock lock(xTrouble.refusalMutex);
    xTrouble.window = window;
    xTrouble.windowLetGo = false;
    xTrouble.windowLost = false;
    xTrouble.refused = false;
    xTrouble.refusal.fill('\0');
}

}  // namespace

void takeXErrors() {
    XSetErrorHandler(keepXError);
    XSetIOErrorHandler(endOnXConnectionLost);
}

struct XWindow::Link {
    Display* display;
    ::Window window;
    XWindowAttributes attributes;
    std::unique_ptr<DeepColourWindow> deepColour;
};

std::unique_ptr<XWindow> XWindow::of(SDL_Window& window) {
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(&window, &system) || system.subsystem != SDL_SYSWM_X11) return nullptr;
    auto link =
        std::make_unique<Link>(Link{system.info.x11.display, system.info.x11.window, {}, nullptr});
    if (XGetWindowAttributes(link->display, link->window, &link->attributes) == 0) {
        throw std::runtime_error("cannot draw on the window: X does not say what its pixels are");
    }
    watch(link->window);
    return std::make_unique<XWindow>(std::move(link));
}

XWindow::XWindow(std::unique_ptr<Link> link) : link_(std::move(link)) {
    shutAtEnd(ConnectionNumber(link_->display));
}

XWindow::~XWindow() {
    shutAtEnd(-1);
    xTrouble.windowLetGo = true;
    // SDL hides a window before it destroys it, and waits for X to say that it is unmapped; of a
    // window that is gone already X says nothing more, so the game says it in X's place.
    if (xTrouble.windowLost) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = link_->display;
        unmapped.xunmap.event = link_->window;
        unmapped.xunmap.window = link_->window;
        XPutBackEvent(link_->display, &unmapped);
    }
}

void XWindow::name(const std::string& className, const std::string& title) {
    // Xlib asks for words it may write to, and keeps none of them.
    std::string name = className;
    std::string kind = className;
    XClassHint hint{name.data(), kind.data()};
    XSetClassHint(link_->display, link_->window, &hint);
    // SDL writes the title as text of the locale's encoding, which under a host that sets a locale,
    // as a JVM does, is a kind of text other programs do not read; this is the kind the standard
    // gives, whatever the locale.
    std::string words = title;
    char* list[] = {words.data()};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(link_->display, list, 1, XStdICCTextStyle, &text) == Success) {
        XSetWMName(link_->display, link_->window, &text);
        XSetWMIconName(link_->display, link_->window, &text);
        XFree(text.value);
    }
}

bool XWindow::map(const Deadline& answering) {
    using Clock = std::chrono::steady_clock;
    Display* const display = link_->display;
    const auto giveUp = Clock::now() + windowManagerLimit;
    auto nextAsk = Clock::now();
    std::chrono::milliseconds sinceAsked = firstAskAgain;
    for (;;) {
        if (Clock::now() >= nextAsk) {
            // A window manager that was still starting may have let the last request go.
            XMapRaised(display, link_->window);
            XSync(display, False);
            answering.renew();
            nextAsk = Clock::now() + sinceAsked;
            sinceAsked = std::min<std::chrono::milliseconds>(2 * sinceAsked, lastAskAgain);
        }
        XEvent mapped;
        if (XCheckIfEvent(display, &mapped, isMapNotify,
                          reinterpret_cast<XPointer>(&link_->window))) {
            return true;
        }
        if (quitRequested()) return false;
        const auto now = Clock::now();
        if (now >= giveUp) {
            throw std::runtime_error("the window was never shown: " + displayName() +
                                     ": no window manager put it on the screen within " +
                                     std::to_string(windowManagerLimit.count()) + " seconds");
        }
        // Woken by what the display sends; and now and then, for the host's quit.
        pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
        const auto rest = std::min({nextAsk, giveUp, now + quitLook}) - now;
        poll(&connection, 1,
             static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(rest).count()));
    }
}

int XWindow::depth() const {
    return link_->attributes.depth;
}

bool XWindow::deepColour() const {
    return depth() == deepColourDepth;
}

void XWindow::handle(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == link_->window) {
        xTrouble.windowLost = true;
    }
}

void XWindow::throwTrouble() const {
    if (xTrouble.windowLost)
        throw std::runtime_error("the window was destroyed by another program");
    if (xTrouble.refused) {
        const std::scoped_lock lock(xTrouble.refusalMutex);
        throw std::runtime_error(std::string("the display refused a request: ") +
                                 xTrouble.refusal.data());
    }
}

std::unique_ptr<FrameOutput> XWindow::deepColourOutput(int width, int height, Workers& workers) {
    if (!link_->deepColour) {
        link_->deepColour =
            std::make_unique<DeepColourWindow>(link_->display, link_->window, link_->attributes);
    }
    return link_->deepColour->output(width, height, workers);
}

OptionalRequests::OptionalRequests(int extension) {
    xTrouble.optionalRefused = false;
    xTrouble.optional = extension;
}

OptionalRequests::~OptionalRequests() {
    xTrouble.optional = 0;
}

bool OptionalRequests::refused() const {
    return xTrouble.optionalRefused;
}

}  // namespace wordsearch
