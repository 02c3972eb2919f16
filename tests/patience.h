// How long a test waits for a condition before the wait stands for a failure: several times the
// slowest seen, a thread-sanitized build on a machine whose every core is busy. The window tests'
// scripts wait as long.
#pragma once

#include <chrono>

namespace wordsearch {

inline constexpr std::chrono::seconds patience{180};

}  // namespace wordsearch
