// The game's files in one folder, together with the system's fonts.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "platform/paint/picture_store.h"
#include "platform/paint/typeface.h"

namespace wordsearch {

class AssetFolder : public Assets {
public:
    /// `wake` is the picture store's: see there.
    explicit AssetFolder(std::filesystem::path folder, std::function<void()> wake = {})
        : folder_(std::move(folder)), pictures_(folder_, std::move(wake)) {}
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    ~AssetFolder() override;

    std::string readText(const std::string& file) override;
    std::string pathOf(const std::string& file) const override;
    /// Reads the file's header, the first time it is asked about; decoding is the store's, and
    /// the check of the whole file checkShippedFiles'.
    Size pictureSize(const std::string& picture) override;
    PictureHold hold(const std::string& picture, Need need) override;
    float textWidth(const std::string& text, const Font& font) override;
    void loadFont(const std::string& name) override;

    PictureStore& pictures() { return pictures_; }
    /// Waits a few seconds at most for the font, and throws AssetError for one that cannot be
    /// found, nor read in that time.
    const Typeface& typeface(const std::string& name);
    /// Waits for the fonts that are loading, as typeface() does.
    void waitForFonts();

private:
    std::filesystem::path folder_;
    PictureStore pictures_;
    std::map<std::string, Size> sizes_;
    std::map<std::string, std::future<std::unique_ptr<Typeface>>> loading_;
    std::map<std::string, std::unique_ptr<Typeface>> typefaces_;
};

}  // namespace wordsearch
