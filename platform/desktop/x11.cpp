#include "platform/desktop/x11.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "platform/desktop/deep_colour.h"
#include "platform/desktop/display_connection.h"
#include "platform/desktop/running_game.h"

// Last: Xlib's macros would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace wordsearch {
namespace {

constexpr int deepColourDepth = 30;
// A window manager maps a window in milliseconds, in seconds on a loaded machine. One that has not
// asked again and again for this long never will, and the player would see nothing.
constexpr std::chrono::seconds windowManagerLimit{30};
constexpr std::chrono::milliseconds firstAskAgain{250};
constexpr std::chrono::seconds lastAskAgain{4};
// How soon the host's quit is seen while the window waits to be shown.
constexpr std::chrono::milliseconds quitLook{100};
// Pixels of a change that goes through the connection rather than through shared memory: about a
// tenth of a frame of 768 by 1024.
constexpr int largestPlainPut = 80'000;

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
    /// While shared memory is offered to the server, the one request of its extension then: the
    /// extension's code, and whether the server refused. That is no fault, since frames can go the
    /// plain way.
    std::atomic<int> sharing = 0;
    std::atomic<bool> sharingRefused = false;
};
XTrouble xTrouble;

int keepXError(Display* display, XErrorEvent* error) {
    if (xTrouble.sharing != 0 && error->request_code == xTrouble.sharing) {
        xTrouble.sharingRefused = true;
        return 0;
    }
    if (error->resourceid == xTrouble.window) {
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

// Memory that no frame size outlasts would be faulted in anew at each resize, a good part of a
// grow's time; so this is made for the largest frame seen yet, and kept for the window's life.
// Where the server offers it, the window's pixels lie in memory shared with it, so that a put sends
// no pixel through the connection.
class DeepColourMemory {
public:
    DeepColourMemory(Display* display, std::size_t pixels) : display_(display), pixels_(pixels) {
        const std::size_t bytes = pixels * 4;
        painted_ = map(2 * bytes);
        if (!share(bytes)) window_ = map(bytes);
        if (!painted_ || !window_) {
            release();
            throw std::runtime_error("cannot show the picture: out of memory");
        }
    }
    DeepColourMemory(const DeepColourMemory&) = delete;
    DeepColourMemory& operator=(const DeepColourMemory&) = delete;
    ~DeepColourMemory() { release(); }

    std::size_t pixels() const { return pixels_; }
    /// The painter's pixels of one frame and of the one before it, in turn.
    std::uint32_t* painted(int which) const {
        return static_cast<std::uint32_t*>(painted_) + which * pixels_;
    }
    /// The window's pixels, as the last frame left them.
    char* window() const { return static_cast<char*>(window_); }
    /// None where the server reads no shared memory.
    XShmSegmentInfo* segment() { return shared_ ? &segment_ : nullptr; }

private:
    static void* map(std::size_t bytes) {
        void* memory =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : memory;
    }

    // Offers the server memory to read the frames from; false where it cannot.
    bool share(std::size_t bytes) {
        int code = 0;
        int firstEvent = 0;
        int firstError = 0;
        if (!XShmQueryExtension(display_) ||
            !XQueryExtension(display_, "MIT-SHM", &code, &firstEvent, &firstError)) {
            return false;
        }
        segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment_.shmid < 0) return false;
        void* const memory = shmat(segment_.shmid, nullptr, 0);
        // The segment goes once both sides have let it go.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        if (reinterpret_cast<std::intptr_t>(memory) == -1) return false;
        segment_.shmaddr = static_cast<char*>(memory);
        segment_.readOnly = False;

        xTrouble.sharingRefused = false;
        xTrouble.sharing = code;
        XShmAttach(display_, &segment_);
        XSync(display_, False);
        xTrouble.sharing = 0;
        if (xTrouble.sharingRefused) {
            shmdt(segment_.shmaddr);
            return false;
        }
        window_ = memory;
        shared_ = true;
        return true;
    }

    void release() {
        const std::size_t bytes = pixels_ * 4;
        if (painted_) munmap(painted_, 2 * bytes);
        if (shared_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
            shmdt(segment_.shmaddr);
        } else if (window_) {
            munmap(window_, bytes);
        }
    }

    Display* display_;
    std::size_t pixels_;
    void* painted_ = nullptr;
    void* window_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
};

// Frames of one size for a window whose colour has 30 bits, for which SDL makes no surface. They
// are painted on two buffers in turn, so that the one painted before says what changed; only that
// is converted, in bands on the frame's workers, and put.
class DeepColour final : public FrameOutput {
public:
    DeepColour(Display* display, ::Window window, Visual* visual, DeepColourMemory& memory,
               Workers& workers, int width, int height)
        : display_(display),
          window_(window),
          memory_(memory),
          workers_(workers),
          width_(width),
          height_(height),
          context_(XCreateGC(display, window, 0, nullptr)) {
        if (XShmSegmentInfo* segment = memory.segment()) {
            image_ = XShmCreateImage(display, visual, deepColourDepth, ZPixmap, nullptr, segment,
                                     width, height);
            if (image_) image_->data = memory.window();
        } else {
            image_ = XCreateImage(display, visual, deepColourDepth, ZPixmap, 0, memory.window(),
                                  width, height, 32, width * 4);
        }
        if (!image_ || image_->bits_per_pixel != 32 || image_->bytes_per_line != width * 4) {
            release();
            throw std::runtime_error("cannot show the picture: the window's pixels cannot be made");
        }
    }
    ~DeepColour() override { release(); }

    PixelBuffer canvas() override {
        return {memory_.painted(current_), width_, height_, width_ * 4};
    }

    void show() override {
        const std::uint32_t* const now = memory_.painted(current_);
        const std::uint32_t* const before = memory_.painted(1 - current_);
        current_ = 1 - current_;
        const bool whole = std::exchange(whole_, false);
        // The server reads shared memory when it gets to the put: the last one must be done before
        // its pixels change.
        if (std::exchange(putPending_, false)) XSync(display_, False);
        const Region region = convertChanges(
            {now, before, reinterpret_cast<std::uint32_t*>(image_->data), width_, height_}, whole,
            workers_);
        if (region.empty()) return;
        // A small change, such as a drag's, goes through the connection, which has taken its pixels
        // once the call returns: the next frame need not wait for the server to answer.
        if (memory_.segment() && region.width() * region.height() > largestPlainPut) {
            XShmPutImage(display_, window_, context_, image_, region.left, region.top, region.left,
                         region.top, region.width(), region.height(), False);
            putPending_ = true;
        } else {
            XPutImage(display_, window_, context_, image_, region.left, region.top, region.left,
                      region.top, region.width(), region.height());
        }
        XFlush(display_);
    }

    void showWholeNext() override { whole_ = true; }

private:
    void release() {
        if (putPending_) XSync(display_, False);
        if (image_) {
            image_->data = nullptr;  // The pixels are the memory's, not Xlib's.
            XDestroyImage(image_);
        }
        XFreeGC(display_, context_);
    }

    Display* display_;
    ::Window window_;
    DeepColourMemory& memory_;
    Workers& workers_;
    int width_;
    int height_;
    GC context_;
    XImage* image_ = nullptr;
    /// Which of the memory's two buffers the next frame is painted on.
    int current_ = 0;
    bool putPending_ = false;
    /// Nothing of this size is on the screen yet.
    bool whole_ = true;
};

}  // namespace

void takeXErrors() {
    XSetErrorHandler(keepXError);
    XSetIOErrorHandler(endOnXConnectionLost);
}

struct XWindow::Link {
    Display* display;
    ::Window window;
    XWindowAttributes attributes;
    std::unique_ptr<DeepColourMemory> deepColour;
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
    const Visual& visual = *link_->attributes.visual;
    // The pixels are written in one order of 10-bit channels.
    if (visual.red_mask != 0x3FF00000 || visual.green_mask != 0xFFC00 ||
        visual.blue_mask != 0x3FF) {
        throw std::runtime_error(
            "the window's 30-bit colour keeps its channels in an order the painter cannot show");
    }
    const auto pixels = static_cast<std::size_t>(width) * height;
    if (!link_->deepColour || link_->deepColour->pixels() < pixels) {
        // At least the screen, which a window seldom outgrows.
        const Screen& screen = *link_->attributes.screen;
        link_->deepColour.reset();
        link_->deepColour = std::make_unique<DeepColourMemory>(
            link_->display,
            std::max(pixels, static_cast<std::size_t>(screen.width) * screen.height));
    }
    return std::make_unique<DeepColour>(link_->display, link_->window, link_->attributes.visual,
                                        *link_->deepColour, workers, width, height);
}

}  // namespace wordsearch
