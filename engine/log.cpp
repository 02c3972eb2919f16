/*
 * Writes each line to std::clog and flushes it at once; debug messages are first formatted into a
 * 256-byte buffer, so text past 255 characters is cut off.
 */
#include "engine/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace wordsearch {

void logLine(std::string_view tag, std::string_view message) {
    std::clog << tag << ": " << message << '\n' << std::flush;
}

void logDebug(const char* format, ...) {
    std::array<char, 256> message{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.data(), message.size(), format, arguments);
    va_end(arguments);
    logLine("debug", message.data());
}

}  // namespace wordsearch
