// The game's files in one folder, together with the system's fonts.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/assets.h"
#include "platform/paint/cairo_handles.h"
#include "platform/paint/typeface.h"

namespace wordsearch {

class AssetFolder : public Assets {
public:
    explicit AssetFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::string readText(const std::string& file) override;
    /// Reads only the file's header: decoding waits until the picture is painted.
    Size pixelSize(const std::string& picture) override;
    float textWidth(const std::string& text, const Font& font) override;

    Surface decode(const std::string& picture) const;
    const Typeface& typeface(const std::string& name);

private:
    std::ifstream open(const std::string& file) const;

    std::filesystem::path folder_;
    std::map<std::string, Typeface> typefaces_;
};

}  // namespace wordsearch
