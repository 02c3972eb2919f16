// The encodings that Tiled reads a map in beyond those that the XML parser knows itself, taught to
// the parser as it allows: a byte for each character, or a first byte that says how many follow.
// Tiled knows an encoding by many names, and takes them whatever their case and punctuation.
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace wordsearch {

/// Whether Tiled takes the name for UTF-8.
bool namesUtf8(std::string_view name);

class TaughtEncoding {
public:
    /// The encoding by that name, or nullptr unless Tiled reads it and the parser can be taught it.
    static std::unique_ptr<TaughtEncoding> named(std::string_view name);
    ~TaughtEncoding();
    TaughtEncoding(const TaughtEncoding&) = delete;
    TaughtEncoding& operator=(const TaughtEncoding&) = delete;

    /// For each first byte: its character, -1 where no character begins with it, or minus the
    /// length of the characters that it begins, as the parser takes them.
    const std::array<int, 256>& firstBytes() const { return firstBytes_; }
    /// The character of a sequence that begins with a byte of a negative length, or -1. Looks at no
    /// state but the encoding's, which it leaves as it found it.
    static int convert(void* encoding, const char* bytes);

private:
    explicit TaughtEncoding(void* converter);
    /// The one character of the bytes, or -1 where they are not one whole character.
    int character(const char* bytes, std::size_t length) const;
    bool learn();

    void* converter_;
    std::array<int, 256> firstBytes_{};
};

}  // namespace wordsearch
