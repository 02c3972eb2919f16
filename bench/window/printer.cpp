/*
 * Turns the collected values into lines on standard output. It finds measures by the text of their
 * names, whose beginnings and ends tell the change, the size and the kind of figure, so the names
 * built here must match those under which the rounds store them. For each line, value formats the
 * medians and raises a shared count, which line then prints and sets back to zero; a value asked
 * for outside a line would be counted into the next one.
 */
#include "bench/window/printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/window/places.h"

namespace wordsearch::watcher {
namespace {

// Sorts its own copy, so the results keep the order of the rounds. An even number of values gives
// the mean of the middle two: 1, 2, 4 and 9 give 3.
double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

// A line with several figures shows the largest of their counts, so one with fewer values does not
// show there. The pattern must take exactly one double.
std::string Printer::value(const std::string& name, const char* pattern) {
    const auto values = results_.values(name);
    count_ = std::max(count_, values.size());
    return values.empty() ? "none" : format(pattern, median(values));
}

// `after` goes behind the count, for text that is not a median. The flush shows each line at once,
// even through a pipe.
void Printer::line(const std::string& text, const std::string& after) {
    std::printf("%s (median of %zu)%s\n", text.c_str(), count_, after.c_str());
    std::fflush(stdout);
    count_ = 0;
}

void Printer::size(Size size, Duration idle) {
    // From a string, not a literal: GCC 12 sees a false overlap in the literal's insert at -O3.
    const std::string at = std::string(" ") + size.name();
    // Each change's first visit, then its later ones.
    for (const std::string& first : results_.names("tap ")) {
        if (!first.ends_with(at + ", first visit")) continue;
        // "tap menu->help 768x1024, first visit" becomes "tap menu->help 768x1024, later", which
        // has no values if the change came only once.
        const std::string later = first.substr(0, first.rfind(',')) + ", later";
        for (const std::string& name : {first, later}) {
            if (!results_.values(name).empty()) line(name + ": " + value(name, "%.1f ms"));
        }
    }
    for (const std::string& name : results_.names("last release to finish panel" + at)) {
        line(name + ", to its first frame: " + value(name, "%.1f ms"));
    }
    for (const std::string& name : results_.names("grow " + size.name())) {
        line(name + ": " + value(name, "%.1f ms"));
    }
    for (const std::string& name : results_.names("wakes after ")) {
        // The arrow after the size picks the changes that start from it, not those that lead to
        // it. A " running" measure is printed with its partner, not on a line of its own.
        if (name.find(at + "->") == std::string::npos || name.ends_with(" running")) continue;
        line("main thread's " + name.substr(0, 5) + " in the second" + name.substr(5) + ": " +
             value(name, "%.0f context switches") + ", " + value(name + " running", "%.1f ms") +
             " on a processor");
    }
    for (const std::string& name : results_.names("fade ")) {
        if (!name.ends_with(" frames") || name.find(at + ",") == std::string::npos) continue;
        // Cuts off " frames", seven characters, which leaves the name that the fade's other
        // measures and its frame times share.
        const std::string fade = name.substr(0, name.size() - 7);
        line(fade + ": " + value(name, "%.0f frames") + ", darkest at " +
                 value(fade + " darkest", "%.1f ms") + ", done at " +
                 value(fade + " done", "%.1f ms"),
             "; in the first round, frames at" + results_.frameTimes.at(fade) + " ms");
    }
    std::string start = "slide" + at + ", first frame:";
    for (const auto& slide : places::slides) {
        const std::string name = "slide " + std::string(slide.name) + at;
        start += std::string(" ") + slide.name;
        // A button that no round could place in the panel's first frame has an empty series, and
        // so reads as hidden.
        start += results_.values(name + " x").empty() ? " hidden"
                                                      : " at (" + value(name + " x", "%.1f") +
                                                            ", " + value(name + " y", "%.1f") + ")";
    }
    line(start);
    line("slide" + at + ": all in place after " + value("slide arrives" + at, "%.1f ms") + ", " +
         value("slide frames" + at, "%.0f frames") + ", largest step " +
         value("slide largest step" + at, "%.1f units") + ", longest gap between frames " +
         value("slide longest gap" + at, "%.1f ms"));
    line("clock's first second" + at + ": " + value("clock's first second" + at, "%.1f ms") +
         " (from the board's first picture to \"01\", less 1 s)");
    line("memory on hard board 1" + at +
         ", after every kind of screen: " + value("memory on hard board 1" + at, "%.1f MiB"));
    const double seconds = std::chrono::duration<double>(idle).count();
    for (const char* screen : {"hard board 1", "main menu"}) {
        // The doubled percent sign in the pattern below prints as one, since the pattern goes
        // through snprintf.
        const std::string name = "idle on " + std::string(screen) + at;
        line(name + format(" for %.0f s: ", seconds) + value(name + " frames", "%.0f frames") +
             ", " + value(name + " cpu", "%.2f %% of a core"));
    }
}

void Printer::depths(Size size) {
    const std::string shallow = "at 24 bits: ";
    const std::string deep = "at 30 bits: ";
    const std::string at = std::string(" ") + size.name();
    for (const std::string& name : results_.names(shallow)) {
        const std::string what = name.substr(shallow.size());
        const bool grow = what.starts_with("grow " + size.name());
        const bool later = what.ends_with(at + ", later") && what.starts_with("tap ");
        // Leaves out first visits, so that the comparison rests on screens the game has already
        // shown.
        if (!grow && !later && what != "drag's frame" + at) continue;
        const auto values = results_.values(name);
        const auto deepValues = results_.values(deep + what);
        // Above 1 when 30 bits is slower: 9 ms against 6 gives 1.50x. With no values at 30 bits
        // the ratio is NAN.
        const double ratio = median(deepValues) / median(values);
        line("30 bits beside 24: " + what + ": " + value(name, "%.1f ms") + " at 24, " +
             value(deep + what, "%.1f ms") + " at 30, " + format("%.2fx", ratio));
    }
}

}  // namespace wordsearch::watcher
