// Whether a game runs in this process, whether SDL is up for it and whether it was asked to end,
// kept under one lock with SDL's start and end, so that another thread can end the game at any
// moment of its life.
#pragma once

#include <SDL.h>

namespace wordsearch {

/// Marks a game as running for as long as it lives. A request to end that came before it, or that
/// comes after it, is not for it.
class RunningGame {
public:
    RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame();
};

/// Whether the running game was asked to end, for the frame loop to see before it opens a window.
bool quitRequested();

/// SDL_Init and SDL_Quit, which a request to end must not race. From SDL's start, a request to end
/// is an SDL_QUIT event, one for the game, including one that came before. Without `endSdl`, SDL
/// is only taken for ended, as where its display is lost.
int startSdl(Uint32 subsystems);
void quitSdl(bool endSdl = true);

}  // namespace wordsearch
