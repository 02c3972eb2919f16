// Printing the results: one line for each figure, with the medians of its values over the rounds
// and how many there were.
#pragma once

#include <cstddef>
#include <string>

#include "bench/window/geometry.h"
#include "bench/window/results.h"
#include "bench/window/timing.h"

namespace wordsearch::watcher {

// Prints one line for each figure, with the medians of its values.
class Printer {
public:
    explicit Printer(const Results& results) : results_(results) {}

    // The median of a measure's values, formatted; counted into the next line.
    std::string value(const std::string& name, const char* pattern);

    void line(const std::string& text, const std::string& after = "");

    // Every figure taken at one size.
    void size(Size size, Duration idle);

    // What was measured at 24 bits and at 30 at one size, side by side.
    void depths(Size size);

private:
    const Results& results_;
    std::size_t count_ = 0;
};

}  // namespace wordsearch::watcher
