// How SIGTERM and SIGINT end the game in a process of its own, and the bound on a wait for an
// answer that may never come. SDL's handler only notes a signal for its next look at the events,
// which never comes while the game waits in Xlib for a display that has stopped answering, or for
// the system's font folders; so the game's own handler ends the process at once, at any moment.
#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <string_view>

namespace wordsearch {

/// Takes SIGTERM and SIGINT from SDL where SDL took them, which it does only where they were the
/// system's: in a process of the game's own, not in a host (a JVM) with handlers of its own, which
/// stay as they are. Made before SDL's events start, to see what SDL found; as it goes, after SDL's
/// end, what it found is put back.
class SignalsEndTheGame {
public:
    SignalsEndTheGame();
    SignalsEndTheGame(const SignalsEndTheGame&) = delete;
    SignalsEndTheGame& operator=(const SignalsEndTheGame&) = delete;
    ~SignalsEndTheGame();

    /// Once SDL's events are up, and before any wait on the display.
    void takeFromSdl();
    /// Whether the process is the game's own, by SDL's judgement.
    bool taken() const;

private:
    struct Found {
        int signal = 0;
        struct sigaction action {};
        bool taken = false;
    };
    std::array<Found, 2> found_;
};

/// While it lives, ends the game with `line` and failure once `limit` has passed: for a start that
/// waits on an answer that a live system gives in a moment. Only where `signals` were taken, since
/// its alarm is the process's own; elsewhere it does nothing. One lives at a time.
class Deadline {
public:
    Deadline(const SignalsEndTheGame& signals, std::chrono::seconds limit, std::string_view line);
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    ~Deadline();

    /// The answer came: the whole limit again, for the next wait.
    void renew() const;

private:
    bool armed_ = false;
    std::chrono::seconds limit_;
    struct sigaction previous_ {};
};

/// Ends the process at once, straight through the system, as a signal's own default would: even
/// _exit runs the sanitizers' checks for the end of a game, which would find a loader or a worker
/// mid-task. Safe in a signal handler. The connection to the display, if one is named, is shut
/// first, so that the window leaves the screen even where a thread holds the process back (one
/// that waits in the kernel for a mount that never answers).
[[noreturn]] void endProcessNow(int status);

/// The connection that endProcessNow shuts; -1 for none.
void shutAtEnd(int connection);

/// While it lives, a deadline's line goes to `output` rather than to standard error, which is taken
/// meanwhile; a negative one changes nothing.
class DeadlineLineTo {
public:
    explicit DeadlineLineTo(int output);
    DeadlineLineTo(const DeadlineLineTo&) = delete;
    DeadlineLineTo& operator=(const DeadlineLineTo&) = delete;
    ~DeadlineLineTo();
};

}  // namespace wordsearch
