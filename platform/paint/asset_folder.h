// The game's files in one folder, together with the system's fonts.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets.h"
#include "platform/paint/picture_store.h"
#include "platform/paint/typeface.h"

namespace wordsearch {

class AssetFolder : public Assets {
public:
    /// `wake` is the picture store's: see there. `fontCame` is called from a font's loader once
    /// the font has come, or failed, while the folder lives.
    explicit AssetFolder(std::filesystem::path folder, std::function<void()> wake = {},
                         std::function<void()> fontCame = {});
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
    /// The same wait, in which the game goes on hearing the player: while the fonts load,
    /// `meanwhile` waits for something else for at most the time it is given (none: as long as it
    /// likes), and returns false to stop waiting for them. It is woken when a font comes.
    bool waitForFonts(
        const std::function<bool(std::optional<std::chrono::milliseconds>)>& meanwhile);
    /// Whether every font asked for has come, or failed: then nothing waits for them.
    bool fontsLoaded() const;

private:
    /// A font read on a thread of its own, since the system's font folders may take long to
    /// answer; joined before the font is used, or as the folder goes, before fontconfig can be let
    /// go. One whose wait the player ended is left to come or not: the game does not wait for a
    /// mount that may never answer, and the process never lets fontconfig go.
    struct FontLoad {
        std::future<std::unique_ptr<Typeface>> loaded;
        std::thread loader;
    };

    /// What a loader calls once its font has come, for as long as the folder lives.
    struct FontWake {
        explicit FontWake(std::function<void()> wake) : wake(std::move(wake)) {}
        std::mutex mutex;
        std::function<void()> wake;
    };

    /// Waits for the font, taken out of loading_, and joins its loader.
    static std::unique_ptr<Typeface> finishLoading(const std::string& name, FontLoad& load);

    std::filesystem::path folder_;
    std::shared_ptr<FontWake> fontWake_;
    PictureStore pictures_;
    std::map<std::string, Size> sizes_;
    std::map<std::string, FontLoad> loading_;
    std::map<std::string, std::unique_ptr<Typeface>> typefaces_;
    /// The player ended the wait for the fonts still loading.
    bool fontsLeft_ = false;
};

}  // namespace wordsearch
