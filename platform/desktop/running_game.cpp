#include "platform/desktop/running_game.h"

#include <mutex>
#include <stdexcept>

#include "platform/desktop/desktop.h"

namespace wordsearch {
namespace {

struct GameState {
    bool running = false;
    // Set only once SDL's start has returned, and cleared before its end begins: SDL is used from
    // another thread only while this holds, under the lock.
    bool sdlUp = false;
    bool quitRequested = false;
    // One event is enough, and a caller in a tight loop would otherwise fill SDL's queue.
    bool quitPushed = false;
};

// Held only for a look at the state and a push of one event, never across SDL's start or end,
// which may wait on the system for as long as it likes.
std::mutex mutex;
GameState state;

void pushQuit() {
    SDL_Event event{.type = SDL_QUIT};
    state.quitPushed = SDL_PushEvent(&event) > 0;
}

}  // namespace

RunningGame::RunningGame() {
    const std::scoped_lock lock(mutex);
    if (state.running) throw std::runtime_error("a game is running already");
    state = {.running = true};
}

RunningGame::~RunningGame() {
    const std::scoped_lock lock(mutex);
    state.running = false;
}

bool quitRequested() {
    const std::scoped_lock lock(mutex);
    return state.quitRequested;
}

int startSdl(Uint32 subsystems, int (*start)(Uint32)) {
    const int result = start(subsystems);
    const std::scoped_lock lock(mutex);
    state.sdlUp = result == 0;
    // A request that came before SDL was up, or while it started, reaches its events too,
    // whatever the loop looks at.
    if (state.sdlUp && state.quitRequested && !state.quitPushed) pushQuit();
    return result;
}

void quitSdl() {
    {
        const std::scoped_lock lock(mutex);
        state.sdlUp = false;
    }
    SDL_Quit();
}

void requestQuit() noexcept {
    const std::scoped_lock lock(mutex);
    if (!state.running) return;
    state.quitRequested = true;
    if (state.sdlUp && !state.quitPushed) pushQuit();
}

}  // namespace wordsearch
