#include "platform/desktop/signals.h"

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

namespace wordsearch {
namespace {

// Written whole before the alarm is armed, and read only by its handler.
std::array<char, 512> deadlineLine{};
std::atomic<std::size_t> deadlineLength = 0;

std::atomic<int> deadlineOutput = STDERR_FILENO;
std::atomic<int> connectionToShut = -1;

// Only calls that are safe in a handler: the process may be anywhere, inside Xlib or malloc.
// A request to end is granted with success, as SDL's quit event would grant it.
void endAtOnce(int /*signal*/) {
    endProcessNow(EXIT_SUCCESS);
}

void endWithDeadlineLine(int /*signal*/) {
    const ssize_t written = write(deadlineOutput, deadlineLine.data(), deadlineLength);
    (void)written;  // Nothing is left to be done about a line that could not be written.
    endProcessNow(EXIT_FAILURE);
}

struct sigaction handledBy(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

}  // namespace

void endProcessNow(int status) {
    // The server takes the window down as soon as it reads the end of the connection.
    if (const int connection = connectionToShut; connection >= 0) shutdown(connection, SHUT_RDWR);
    syscall(SYS_exit_group, status);
    std::abort();  // Not reached: the system does not refuse an end.
}

void shutAtEnd(int connection) {
    connectionToShut = connection;
}

DeadlineLineTo::DeadlineLineTo(int output) {
    if (output >= 0) deadlineOutput = output;
}

DeadlineLineTo::~DeadlineLineTo() {
    deadlineOutput = STDERR_FILENO;
}

SignalsEndTheGame::SignalsEndTheGame() : found_{{{.signal = SIGTERM}, {.signal = SIGINT}}} {
    for (Found& found : found_) sigaction(found.signal, nullptr, &found.action);
}

void SignalsEndTheGame::takeFromSdl() {
    const struct sigaction ours = handledBy(endAtOnce);
    for (Found& found : found_) {
        struct sigaction now {};
        sigaction(found.signal, nullptr, &now);
        // SDL takes a signal only from the system, which would end the process at once too.
        found.taken = found.action.sa_handler == SIG_DFL && now.sa_handler != SIG_DFL;
        if (found.taken) sigaction(found.signal, &ours, nullptr);
    }
}

bool SignalsEndTheGame::taken() const {
    return std::ranges::any_of(found_, &Found::taken);
}

SignalsEndTheGame::~SignalsEndTheGame() {
    for (const Found& found : found_) {
        if (found.taken) sigaction(found.signal, &found.action, nullptr);
    }
}

Deadline::Deadline(const SignalsEndTheGame& signals, std::chrono::seconds limit,
                   std::string_view line)
    : limit_(limit) {
    if (!signals.taken()) return;
    sigaction(SIGALRM, nullptr, &previous_);
    if (previous_.sa_handler != SIG_DFL) return;
    const std::size_t length = std::min(line.size(), deadlineLine.size() - 1);
    std::copy_n(line.begin(), length, deadlineLine.begin());
    deadlineLine[length] = '\n';
    deadlineLength = length + 1;
    const struct sigaction ending = handledBy(endWithDeadlineLine);
    sigaction(SIGALRM, &ending, nullptr);
    alarm(static_cast<unsigned>(limit.count()));
    armed_ = true;
}

void Deadline::renew() const {
    if (armed_) alarm(static_cast<unsigned>(limit_.count()));
}

Deadline::~Deadline() {
    if (!armed_) return;
    alarm(0);
    sigaction(SIGALRM, &previous_, nullptr);
}

}  // namespace wordsearch
