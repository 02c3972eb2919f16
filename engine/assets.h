// What nodes need to know about files and fonts in order to take their size.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/geometry.h"
#include "engine/quote.h"

namespace wordsearch {

struct Font {
    std::string name;  ///< A system font, such as "Arial-BoldMT".
    float size = 0;

    friend bool operator==(const Font&, const Font&) = default;
};

/// A file or font that is missing or unusable. The game cannot go on without it.
class AssetError : public std::runtime_error {
public:
    /// The file's name is escaped, since a file may be named anything, and the line stays one.
    AssetError(const std::string& file, const std::string& cause)
        : std::runtime_error(shownPath(file) + ": " + cause) {}
    /// A line worded already, as on another thread.
    explicit AssetError(const std::string& line) : std::runtime_error(line) {}
};

/// Keeps a picture ready to paint for as long as it is held.
using PictureHold = std::shared_ptr<const void>;

/// Whether a picture is on a screen that has been made, or on one that a tap could make next.
enum class Need { Shown, Foreseen };

/// Every operation throws AssetError when it cannot answer.
class Assets {
public:
    virtual ~Assets() = default;

    /// The file's bytes. One of more than `largest` is refused without being read further than a
    /// byte past them.
    virtual std::string readText(const std::string& file, std::size_t largest) = 0;
    /// The file's full path, by which messages name it.
    virtual std::string pathOf(const std::string& file) const = 0;
    /// The picture's size at one pixel a unit.
    virtual Size pictureSize(const std::string& picture) = 0;
    /// Begins to ready the picture for painting, away from the frames that come meanwhile.
    virtual PictureHold hold(const std::string& picture, Need need) = 0;
    virtual float textWidth(const std::string& text, const Font& font) = 0;
    /// Begins to load a system font away from the frames. Text in it then waits for it.
    virtual void loadFont(const std::string& name) = 0;
};

}  // namespace wordsearch
