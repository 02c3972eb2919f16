#include <malloc.h>

#include "engine/application.h"
#include "platform/desktop/desktop.h"

int main() {
    // The process is the game's own here, so its allocator is tuned for the game; a host that
    // loads the game as a library keeps its own settings. Left to itself, malloc raises this
    // threshold and then keeps the memory of freed pictures.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The decoding threads would otherwise each keep an arena of their own.
    mallopt(M_ARENA_MAX, 1);
    wordsearch::startApplication();
    return wordsearch::runOnDesktop("/proc/self/exe");
}
