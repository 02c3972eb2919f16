// Standard error taken in for a moment, to hear what a library says there of its own failure: the
// only word that some give.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>

namespace wordsearch {

/// Standard error, taken into a pipe while it lives. Only for a moment on the thread that starts
/// the game, before any other of its threads: what another writes meanwhile is held until
/// `restore`, and is the taker's to hand back with `giveBack`.
class TakenStandardError {
public:
    TakenStandardError() {
        std::array<int, 2> ends{};
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
        reading_ = ends[0];
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
    }
    TakenStandardError(const TakenStandardError&) = delete;
    TakenStandardError& operator=(const TakenStandardError&) = delete;
    ~TakenStandardError() {
        restore();
        if (reading_ >= 0) close(reading_);
    }

    /// Puts standard error back, and answers what was written to it meanwhile.
    std::string restore() {
        if (saved_ < 0) return {};
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        std::string written;
        std::array<char, 512> piece{};
        for (ssize_t got = 0;
             reading_ >= 0 && (got = read(reading_, piece.data(), piece.size())) > 0;) {
            written.append(piece.data(), static_cast<std::size_t>(got));
        }
        return written;
    }

    /// Where standard error went before, while it is taken; else -1.
    int original() const { return saved_; }

    static void giveBack(const std::string& written) {
        for (std::size_t at = 0; at < written.size();) {
            const ssize_t put = write(STDERR_FILENO, written.data() + at, written.size() - at);
            if (put <= 0) return;
            at += static_cast<std::size_t>(put);
        }
    }

private:
    int saved_ = -1;
    int reading_ = -1;
};

}  // namespace wordsearch
