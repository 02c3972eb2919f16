// forgetful_window_manager FORGETS: a window manager that lets the first FORGETS requests to show a
// window go unanswered, as one that is still starting may, and shows the window at each one after
// ("all": it never shows any). It says "managing" on standard output once it manages the screen.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool refused = false;

int noteRefusal(Display* /*display*/, XErrorEvent* /*error*/) {
    refused = true;
    return 0;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: forgetful_window_manager FORGETS|all\n");
        return 2;
    }
    const bool forgetsAll = std::string_view(arguments[1]) == "all";
    long forgets = forgetsAll ? 0 : std::strtol(arguments[1], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "forgetful_window_manager: no display\n");
        return 1;
    }
    XSetErrorHandler(noteRefusal);
    // Only one program at a time may manage the screen's windows.
    XSelectInput(display, DefaultRootWindow(display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (refused) {
        std::fprintf(stderr, "forgetful_window_manager: another manages the screen\n");
        return 1;
    }
    std::printf("managing\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            if (forgetsAll || forgets-- > 0) continue;
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& asked = event.xconfigurerequest;
            XWindowChanges changes{
                asked.x,     asked.y,     asked.width, asked.height, asked.border_width,
                asked.above, asked.detail};
            XConfigureWindow(display, asked.window, static_cast<unsigned>(asked.value_mask),
                             &changes);
        }
        XFlush(display);
    }
}
