// Requests to end the game, which another thread may make at any moment of a game's life.
#include "platform/desktop/running_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "platform/desktop/desktop.h"
#include "tests/patience.h"

namespace wordsearch {
namespace {

// SDL's events alone need no display.
constexpr Uint32 events = SDL_INIT_EVENTS;

int quitEvents() {
    int count = 0;
    for (SDL_Event event; SDL_PollEvent(&event);) count += event.type == SDL_QUIT;
    return count;
}

TEST(RunningGame, ARequestEndsOnlyTheGameThatRuns) {
    requestQuit();
    {
        const RunningGame before;
        EXPECT_FALSE(quitRequested()) << "a request before the game is not for it";
        ASSERT_EQ(startSdl(events), 0);
        EXPECT_EQ(quitEvents(), 0);
        quitSdl();
    }
    requestQuit();
    {
        const RunningGame game;
        EXPECT_FALSE(quitRequested()) << "a request after the last game is not for the next";
        requestQuit();
        requestQuit();
        EXPECT_TRUE(quitRequested()) << "a request before SDL is up is remembered";
        ASSERT_EQ(startSdl(events), 0);
        EXPECT_EQ(quitEvents(), 1) << "and becomes SDL's own request once it is up";
        requestQuit();
        EXPECT_EQ(quitEvents(), 0) << "one event is enough for a game";
        quitSdl();
        requestQuit();
    }
    const RunningGame next;
    EXPECT_FALSE(quitRequested()) << "nor is the last game's request";
    ASSERT_EQ(startSdl(events), 0);
    EXPECT_EQ(quitEvents(), 0);
    requestQuit();
    EXPECT_EQ(quitEvents(), 1) << "a request while SDL is up is an event at once";
    quitSdl();
}

TEST(RunningGame, ASecondGameIsRefusedAndLeavesTheFirstAlone) {
    const RunningGame game;
    requestQuit();
    EXPECT_THROW(const RunningGame second, std::runtime_error);
    EXPECT_TRUE(quitRequested()) << "the first game's request stands";
    ASSERT_EQ(startSdl(events), 0);
    EXPECT_EQ(quitEvents(), 1);
    quitSdl();
}

// A start that hangs, as SDL's may on the system, while another thread asks the game to end; it
// goes on once the request returns, or once the request has plainly waited for it.
std::future<void> asked;
bool askedWithoutWaiting = false;

int startThatWaitsForARequest(Uint32 subsystems) {
    asked = std::async(std::launch::async, [] { requestQuit(); });
    // A request that waits on the start never returns within it.
    askedWithoutWaiting = asked.wait_for(patience) == std::future_status::ready;
    return SDL_Init(subsystems);
}

TEST(RunningGame, ARequestDoesNotWaitForAStartThatHangs) {
    const RunningGame game;
    ASSERT_EQ(startSdl(events, startThatWaitsForARequest), 0);
    asked.get();
    EXPECT_TRUE(askedWithoutWaiting) << "the request waited for SDL's start";
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(quitEvents(), 1)
        << "a request made while SDL started becomes its event once it is up";
    quitSdl();
}

TEST(RunningGame, RequestsFromManyThreadsAreSafeThroughoutGames) {
    // Each asks until it is stopped, as the test ends or fails.
    const auto ask = [](const std::stop_token& stop) {
        while (!stop.stop_requested()) requestQuit();
    };
    const std::jthread askers[] = {std::jthread(ask), std::jthread(ask), std::jthread(ask)};
    for (int round = 0; round < 200; ++round) {
        const RunningGame game;
        ASSERT_EQ(startSdl(events), 0);
        // The event may still be on its way from an asker that has just seen SDL up.
        while (quitEvents() == 0) std::this_thread::yield();
        EXPECT_TRUE(quitRequested());
        quitSdl();
    }
}

}  // namespace
}  // namespace wordsearch
