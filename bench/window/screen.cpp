/*
 * Finds the played program's window by its process, reads its pixels through shared memory, counts
 * its frames from damage notices and sends it fake pointer and key events. The timed waits all go
 * through waitForEvents, while drain turns what arrived into frame times and a flag for root
 * property changes. The constructor returns only once a window manager is there, since follow
 * relies on the client list it keeps; follow must come before anything that touches the window.
 */
#include "bench/window/screen.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/shm.h>

#include <stdexcept>

namespace wordsearch::watcher {
namespace {

// A window that is gone, or a read past its edge: the call fails, and says so.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

Viewer::Viewer(const char* display) : display_(XOpenDisplay(display)) {
    if (!display_) throw std::runtime_error("cannot open the display");
    // Of 24 or 30 bits; either keeps a pixel in 32, and a hash of its lower 24 tells a change.
    depth_ = DefaultDepth(display_, 0);
    // Xlib's default handler ends the process on an error. With this one, set for the whole
    // process, a failed request only makes its call report failure, as size, read and property
    // expect.
    XSetErrorHandler(ignoreError);
    root_ = DefaultRootWindow(display_);
    int major = 0;
    int minor = 0;
    int base = 0;
    int pixmaps = 0;
    if (!XShmQueryVersion(display_, &major, &minor, &pixmaps) ||
        !XTestQueryExtension(display_, &base, &base, &major, &minor) ||
        !XDamageQueryExtension(display_, &damageBase_, &base)) {
        throw std::runtime_error("the display lacks MIT-SHM, XTEST or DAMAGE");
    }
    // Room for a read of the whole screen.
    const auto bytes =
        static_cast<std::size_t>(DisplayWidth(display_, 0)) * DisplayHeight(display_, 0) * 4;
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid < 0) throw std::runtime_error("no shared memory");
    shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    // Marked for removal only after the XSync, when the server has handled the attach. The memory
    // stays until both sides let go, so it does not outlast a crash.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    XSelectInput(display_, root_, PropertyChangeMask);
    awaitWindowManager();
}

Viewer::~Viewer() {
    XShmDetach(display_, &shm_);
    XCloseDisplay(display_);
    shmdt(shm_.shmaddr);
}

void Viewer::follow(pid_t pid) {
    const Instant deadline = SteadyClock::now() + patience;
    for (;;) {
        for (const unsigned long window : property(root_, "_NET_CLIENT_LIST")) {
            const auto owner = property(window, "_NET_WM_PID");
            if (!owner.empty() && owner[0] == static_cast<unsigned long>(pid)) {
                window_ = window;
                damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
                frames_.clear();
                return;
            }
        }
        rootChanged_ = false;
        while (!rootChanged_) {
            if (!waitForEvents(deadline)) throw std::runtime_error("no window came");
        }
    }
}

Size Viewer::size() {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

void Viewer::resize(Size size, bool home) {
    if (home) {
        XMoveResizeWindow(display_, window_, 0, 0, size.w, size.h);
    } else {
        XResizeWindow(display_, window_, size.w, size.h);
    }
    XFlush(display_);
}

std::optional<Picture> Viewer::read(const Area& area) {
    image_.reset(XShmCreateImage(display_, DefaultVisual(display_, 0), depth_, ZPixmap, nullptr,
                                 &shm_, area.w, area.h));
    if (!image_ || image_->bits_per_pixel != 32) {
        throw std::runtime_error("not a display of 32-bit pixels");
    }
    image_->data = shm_.shmaddr;
    // An area partly off the window makes the server refuse the whole read, so the result is empty
    // rather than clipped.
    if (!XShmGetImage(display_, window_, image_.get(), area.x, area.y, AllPlanes)) return {};
    return Picture(*image_, depth_);
}

void Viewer::moveTo(Point place) {
    // The size is asked for on each move, so a place lands right after a resize too; XTEST wants
    // root coordinates, hence the translation.
    const Pixel pixel = toPixel(place, size());
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window_, root_, pixel.x, pixel.y, &x, &y, &child);
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
}

Instant Viewer::button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
    return SteadyClock::now();
}

Instant Viewer::key() {
    const KeyCode space = XKeysymToKeycode(display_, XK_space);
    XTestFakeKeyEvent(display_, space, True, CurrentTime);
    XTestFakeKeyEvent(display_, space, False, CurrentTime);
    XFlush(display_);
    return SteadyClock::now();
}

int Viewer::drain() {
    int count = 0;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify) rootChanged_ = true;
        if (event.type != damageBase_ + XDamageNotify) continue;
        // Each drawing on the window ends with one notice that has no more to follow. The game
        // puts each frame whole, in one drawing.
        const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // The damage check drops late notices for a window followed earlier. A drawing reported as
        // three rectangles has `more` set on the first two, so it counts once.
        if (notice.damage == damage_ && !notice.more) {
            // The moment the notice was picked up here, not when the server drew, so close timings
            // need frequent draining.
            const Instant now = SteadyClock::now();
            frames_.push_back(now);
            ++count;
        }
    }
    return count;
}

bool Viewer::waitForEvents(Instant deadline) {
    // Events already in Xlib's queue would not wake poll, so they are taken in first; a frame
    // among them returns true even past the deadline.
    if (drain() > 0) return true;
    // Rounded up, since a timeout cut to 0 would make callers spin through the last fraction: 0.3
    // ms left sleeps for 1 ms, while -0.3 ms becomes 0 and ends the wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left <= 0ms) return false;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
    drain();
    return true;
}

void Viewer::awaitStill(Duration quiet) {
    const Instant from = SteadyClock::now();
    drain();
    for (;;) {
        // Each new frame pushes the end back: with `quiet` at 50 ms and a frame 30 ms in, rest
        // comes at 80 ms. Frames older than the call cannot shorten it.
        const Instant calm = std::max(from, frames_.empty() ? from : frames_.back()) + quiet;
        if (SteadyClock::now() >= calm) return;
        if (SteadyClock::now() - from > patience)
            throw std::runtime_error("the window never rests");
        waitForEvents(calm);
    }
}

int Viewer::countFrames(Duration span) {
    const Instant end = SteadyClock::now() + span;
    drain();
    const std::size_t before = frames_.size();
    while (waitForEvents(end)) {
    }
    return static_cast<int>(frames_.size() - before);
}

std::vector<unsigned long> Viewer::property(::Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    const Atom atom = XInternAtom(display_, name, False);
    if (XGetWindowProperty(display_, window, atom, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &rest, &data) == Success &&
        data && format == 32) {
        // Xlib hands back 32-bit items as C longs, even where a long has 64 bits.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
}

void Viewer::awaitWindowManager() {
    const Instant deadline = SteadyClock::now() + patience;
    while (property(root_, "_NET_SUPPORTING_WM_CHECK").empty()) {
        if (!waitForEvents(deadline)) throw std::runtime_error("no window manager came");
    }
}

}  // namespace wordsearch::watcher
