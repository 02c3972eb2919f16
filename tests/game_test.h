// What the tests share beyond the driver: their fixture, and ways to compare places.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/game_driver.h"

namespace wordsearch {

struct GameTest : testing::Test {
    GameDriver game;
};

inline void PrintTo(Point point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

MATCHER_P2(IsAt, x, y, "") {
    return std::hypot(arg.x - x, arg.y - y) < 0.6;
}

}  // namespace wordsearch
