#include "platform/desktop/running_game.h"

#include <mutex>

#include "platform/desktop/desktop.h"

namespace wordsearch {
namespace {

struct GameState {
    bool running = false;
    bool sdlUp = false;
    bool quitRequested = false;
    // One event is enough, and a caller in a tight loop would otherwise fill SDL's queue.
    bool quitPushed = false;
};

std::mutex mutex;
GameState state;

// Pushed only while SDL is up: SDL_Quit, which frees its queue, takes the same lock.
void pushQuit() {
    SDL_Event event{.type = SDL_QUIT};
    state.quitPushed = SDL_PushEvent(&event) > 0;
}

}  // namespace

RunningGame::RunningGame() {
    const std::scoped_lock lock(mutex);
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

int startSdl(Uint32 subsystems) {
    const std::scoped_lock lock(mutex);
    const int result = SDL_Init(subsystems);
    state.sdlUp = result == 0;
    // A request that came before SDL was up reaches its events too, whatever the loop looks at.
    if (state.sdlUp && state.quitRequested) pushQuit();
    return result;
}

void quitSdl(bool endSdl) {
    const std::scoped_lock lock(mutex);
    if (endSdl) SDL_Quit();
    state.sdlUp = false;
}

void requestQuit() noexcept {
    const std::scoped_lock lock(mutex);
    if (!state.running) return;
    state.quitRequested = true;
    if (state.sdlUp && !state.quitPushed) pushQuit();
}

}  // namespace wordsearch
