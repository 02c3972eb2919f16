#include <malloc.h>

#include <csignal>

#include "engine/application.h"
#include "platform/desktop/desktop.h"

int main() {
    // The process is the game's own here, so its allocator is tuned for the game; a host that
    // loads the game as a library keeps its own settings. Left to itself, malloc raises this
    // threshold and then keeps the memory of freed pictures.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The decoding threads would otherwise each keep an arena of their own.
    mallopt(M_ARENA_MAX, 1);
    // A connection to the display that its server closes as the game writes to it would otherwise
    // end the game by SIGPIPE, silently, before Xlib reads the end and the game says it was lost.
    std::signal(SIGPIPE, SIG_IGN);
    wordsearch::startApplication();
    return wordsearch::runOnDesktop("/proc/self/exe");
}
