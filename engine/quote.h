// Text from a file, made fit to stand in one of the game's lines: whatever a map holds, the line
// that quotes it stays one readable line of UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wordsearch {

/// Enough of a name or a field to find it in the file.
constexpr std::size_t longestQuote = 40;

/// The text cut to its first `longest` characters, whole ones only, with "..." where it was cut;
/// control characters, characters that show nothing or break the line, backslashes and bytes that
/// are not UTF-8 written as escapes.
std::string shown(std::string_view text, std::size_t longest = longestQuote);

/// A file's path, escaped as shown() escapes text but never cut, to name the file in a line.
std::string shownPath(std::string_view path);

/// The shown text between double quotes.
std::string quoted(std::string_view text, std::size_t longest = longestQuote);

}  // namespace wordsearch
