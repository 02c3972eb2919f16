#include "engine/quote.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace wordsearch {
namespace {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;  ///< Bytes; none where they are not UTF-8.
};

// Leaves out overlong forms, surrogates and code points past U+10FFFF.
CodePoint firstCodePoint(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t point = 0;
    unsigned least = 0x80;  // What the second byte may be.
    unsigned most = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0FU;
        least = lead == 0xE0 ? 0xA0 : least;
        most = lead == 0xED ? 0x9F : most;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07U;
        least = lead == 0xF0 ? 0x90 : least;
        most = lead == 0xF4 ? 0x8F : most;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t next = 1; next < length; ++next) {
        if (byte(next) < (next == 1 ? least : 0x80) || byte(next) > (next == 1 ? most : 0xBF)) {
            return {};
        }
        point = point << 6U | (byte(next) & 0x3FU);
    }
    return {point, length};
}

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
