// What nodes need to know about files and fonts in order to take their size.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/geometry.h"

namespace wordsearch {

struct Font {
    std::string name;  ///< A system font, such as "Arial-BoldMT".
    float size = 0;

    friend bool operator==(const Font&, const Font&) = default;
};

/// A file or font that is missing or unusable. The game cannot go on without it.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& cause)
        : std::runtime_error(file + ": " + cause) {}
};

/// Every operation throws AssetError when it cannot answer.
class Assets {
public:
    virtual ~Assets() = default;

    virtual std::string readText(const std::string& file) = 0;
    virtual Size pixelSize(const std::string& picture) = 0;
    virtual float textWidth(const std::string& text, const Font& font) = 0;
};

}  // namespace wordsearch
