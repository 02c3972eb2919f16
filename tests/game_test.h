// What the tests share beyond the driver: their fixture, and ways to compare places.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/game_driver.h"
#include "tests/patience.h"

namespace wordsearch {

struct GameTest : testing::Test {
    GameDriver game;
};

/// Keeps picture workers busy until it opens. Should a test forget to open it, or the code wait
/// for the held jobs, the jobs give up after `patience`, and the test fails rather than hangs.
class Gate {
public:
    Job<bool> hold(Workers& workers, Priority priority = Priority::Frame) {
        return workers.submit<bool>(
            [this] {
                std::unique_lock lock(mutex_);
                ++held_;
                changed_.notify_all();
                return changed_.wait_for(lock, patience, [this] { return open_; });
            },
            priority);
    }
    /// Waits until so many workers are held; false if they are not within `patience`.
    [[nodiscard]] bool awaitHeld(int workers) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return held_ >= workers; });
    }
    void open() {
        {
            const std::scoped_lock lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool open_ = false;
};

inline void PrintTo(Point point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

MATCHER_P2(IsAt, x, y, "") {
    return std::hypot(arg.x - x, arg.y - y) < 0.6;
}

}  // namespace wordsearch
