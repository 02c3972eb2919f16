// The log: one line a message on standard error, with its tag.
#pragma once

#include <string_view>

namespace wordsearch {

void logLine(std::string_view tag, std::string_view message);

/// A printf-style line under the tag "debug".
[[gnu::format(printf, 1, 2)]] void logDebug(const char* format, ...);

}  // namespace wordsearch
