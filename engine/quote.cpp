#include "engine/quote.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/text.h"

namespace wordsearch {
namespace {

// C0, DEL and C1: a terminal may act on any of them.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// What shows nothing of itself, turns the text around or breaks its line for a program that reads
// Unicode: the code points that Unicode leaves unseen where they are not understood (zero-width
// spaces and joiners, marks of direction and bidirectional controls, the byte-order mark, soft
// hyphens, fillers, variation selectors, tags), the line and paragraph separators, and the
// marks of interlinear annotations.
constexpr std::pair<char32_t, char32_t> unseen[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool isUnseen(char32_t c) {
    return std::ranges::any_of(
        unseen, [c](const auto& range) { return c >= range.first && c <= range.second; });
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
        } else if (isControl(point.value) || isUnseen(point.value)) {
            line += escaped(point.value > 0xFFFF ? "\\U%08X" : "\\u%04X",
                            static_cast<unsigned>(point.value));
        } else {
            line += text.substr(at, point.length);
        }
        at += point.length;
    }
    return line;
}

std::string shownPath(std::string_view path) {
    return shown(path, std::string_view::npos);
}

std::string quoted(std::string_view text, std::size_t longest) {
    return '"' + shown(text, longest) + '"';
}

}  // namespace wordsearch
