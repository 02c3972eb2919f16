// The game's files in one folder, together with the system's fonts.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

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

    std::string readText(const std::string& file, std::size_t largest) override;
    std::string pathOf(const std::string& file) const override;
    /// Reads the file's header, the first time it is asked about; decoding is the store's, and
    /// the check of the whole file checkShippedFiles'.
    Size pictureSize(const std::string& picture) override;
    PictureHold hold(const std::string& picture, Need need) override;
    float textWidth(const std::string& text, const Font& font) override;
    void loadFont(const std::string& name) override;

    PictureStore& pictures() { return pictures_; }
    /// Waits for the font however long the system's font folders take, saying once, after a few
    /// seconds, what it waits for; throws AssetError for one that cannot be found or read.
    const Typeface& typeface(const std::string& name);
    /// Waits for the fonts that are loading, as typeface() does.
    void waitForFonts();

private:
    /// A font read on a thread of its own, since the system's font folders may take long to
    /// answer; joined before the font is used, and at the latest as the folder goes, before
    /// fontconfig can be let go.
    struct FontLoad {
        std::future<std::unique_ptr<Typeface>> loaded;
        std::thread loader;
    };

    /// Waits for the font, taken out of loading_, and joins its loader.
    static std::unique_ptr<Typeface> finishLoading(const std::string& name, FontLoad& load);

    std::filesystem::path folder_;
    PictureStore pictures_;
    std::map<std::string, Size> sizes_;
    std::map<std::string, FontLoad> loading_;
    std::map<std::string, std::unique_ptr<Typeface>> typefaces_;
};

}  // namespace wordsearch
