// Whether a game runs in this process, whether SDL is up for it and whether it was asked to end,
// so that another thread can end the game at any moment of its life without waiting on SDL.
#pragma once

#include <SDL.h>

namespace wordsearch {

/// Marks a game as running for as long as it lives. A request to end that came before it, or that
/// comes after it, is not for it. SDL and the controller exist once in the process, so a second
/// game while one runs is refused with an exception, before it touches either.
class RunningGame {
public:
    RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame();
};

/// Whether the running game was asked to end, for the frame loop to see before it opens a window.
bool quitRequested();

/// SDL's start and end, for the running game. From SDL's start, a request to end is an SDL_QUIT
/// event, one for the game, including one that came before or while SDL started. `start` is
/// SDL_Init, or what stands in for it.
int startSdl(Uint32 subsystems, int (*start)(Uint32) = SDL_Init);
void quitSdl();

}  // namespace wordsearch
