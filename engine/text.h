// What the map reader, the layer decoder and the quoting share of text: the blanks that XML and
// Tiled skip, and UTF-8 read a character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace wordsearch {

/// XML's blanks, which Tiled skips around numbers and within base64.
inline constexpr std::string_view blanks = " \t\r\n";

bool isBlank(char c);

/// The text without the blanks at either end.
std::string_view trimmed(std::string_view text);

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;  ///< Bytes; none where they are not UTF-8.
};

/// The character that the text begins with, if it is one in UTF-8: neither an overlong form, nor a
/// surrogate, nor past U+10FFFF, nor cut short.
CodePoint firstCodePoint(std::string_view text);

}  // namespace wordsearch
