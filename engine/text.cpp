/*
 * Trims XML blanks and decodes one UTF-8 character at a time, with a length of zero for empty or
 * invalid input, so a caller must step over a bad byte itself.
 */
#include "engine/text.h"

namespace wordsearch {

bool isBlank(char c) {
    return blanks.find(c) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // For " a b " first is 1 and the last non-blank is 3, so 3 characters stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

CodePoint firstCodePoint(std::string_view text) {
    if (text.empty()) return {};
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
        // After E0 a smaller second byte would make an overlong form; after ED a larger one would
        // make a surrogate.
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
    // Checked before the loop, which indexes the bytes without a check of its own.
    if (text.size() < length) return {};
    for (std::size_t next = 1; next < length; ++next) {
        if (byte(next) < (next == 1 ? least : 0x80) || byte(next) > (next == 1 ? most : 0xBF)) {
            return {};
        }
        // Each further byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        point = point << 6U | (byte(next) & 0x3FU);
    }
    return {point, length};
}

}  // namespace wordsearch
