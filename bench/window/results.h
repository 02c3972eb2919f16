// What the rounds measure, kept by name until it is printed: each measure's values over the
// rounds, and the odd things seen on the way.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wordsearch::watcher {

// Each measure's values over the rounds, in the order they were first taken.
class Results {
public:
    void add(const std::string& name, double value) { series(name).push_back(value); }
    std::vector<double>& series(const std::string& name) {
        auto found = std::find_if(series_.begin(), series_.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        if (found == series_.end()) return series_.emplace_back(name, std::vector<double>{}).second;
        return found->second;
    }
    std::vector<double> values(const std::string& name) const {
        for (const auto& [named, values] : series_) {
            if (named == name) return values;
        }
        return {};
    }
    std::vector<std::string> names(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& [name, values] : series_) {
            if (name.starts_with(prefix)) found.push_back(name);
        }
        return found;
    }
    std::map<std::string, std::string> frameTimes;  // of each fade, in its first round
    std::set<std::string> oddities;
    std::vector<std::string> unmeasured;  // what could not be had, and why

private:
    std::vector<std::pair<std::string, std::vector<double>>> series_;
};

std::string format(const char* pattern, auto... values) {
    std::array<char, 512> text{};
    std::snprintf(text.data(), text.size(), pattern, values...);
    return text.data();
}

}  // namespace wordsearch::watcher
