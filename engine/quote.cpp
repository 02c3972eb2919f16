#include "engine/quote.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/text.h"

namespace wordsearch {
namespace {

// C0, DEL and C1: a terminal may act on any of them.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string escaped(const char* format, unsigned value) {
    std::array<char, 16> escape{};
    std::snprintf(escape.data(), escape.size(), format, value);
    return escape.data();
}

}  // namespace

std::string shown(std::string_view text, std::size_t longest) {
    std::string line;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (characters == longest) return line + "...";
        const CodePoint point = firstCodePoint(text.substr(at));
        if (point.length == 0) {
            line += escaped("\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (point.value == '\\') {
            line += "\\\\";
        } else if (point.value == '\n') {
            line += "\\n";
        } else if (point.value == '\t') {
            line += "\\t";
        } else if (point.value == '\r') {
            line += "\\r";
        } else if (isControl(point.value)) {
            line += escaped("\\u%04X", static_cast<unsigned>(point.value));
        } else {
            line += text.substr(at, point.length);
        }
        at += point.length;
    }
    return line;
}

std::string quoted(std::string_view text, std::size_t longest) {
    return '"' + shown(text, longest) + '"';
}

}  // namespace wordsearch
