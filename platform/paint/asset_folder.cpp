#include "platform/paint/asset_folder.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log.h"
#include "platform/paint/asset_file.h"

namespace wordsearch {
namespace {

// Far longer than fontconfig takes to answer from its cache, or to scan a system's fonts anew;
// past it the player hears why nothing happens yet.
constexpr std::chrono::seconds fontPatience{3};
constexpr auto slowFolders = ": the system's font folders are slow to answer; waiting for them";

bool ready(const std::future<std::unique_ptr<Typeface>>& loaded) {
    return loaded.wait_for(std::chrono::seconds::zero()) == std::future_status::ready;
}

}  // namespace

AssetFolder::AssetFolder(std::filesystem::path folder, std::function<void()> wake,
                         std::function<void()> fontCame)
    : folder_(std::move(folder)),
      fontWake_(std::make_shared<FontWake>(std::move(fontCame))),
      pictures_(folder_, std::move(wake)) {}

AssetFolder::~AssetFolder() {
    {
        const std::scoped_lock lock(fontWake_->mutex);
        fontWake_->wake = nullptr;
    }
    // A font still loading is waited for and freed here, so that neither its loader nor the font
    // is left in fontconfig or Cairo as the program ends; but where the player ended the wait for
    // it, a loader still waiting on the font folders, which may never answer, is let go. It owns
    // all that it uses, and frees it if its font ever comes.
    for (auto& [name, load] : loading_) {
        if (fontsLeft_ && !ready(load.loaded)) {
            load.loader.detach();
        } else {
            load.loader.join();
        }
    }
}

std::string AssetFolder::readText(const std::string& file, std::size_t largest) {
    return readAssetFile(folder_ / file, largest);
}

std::string AssetFolder::pathOf(const std::string& file) const {
    return (folder_ / file).string();
}

Size AssetFolder::pictureSize(const std::string& picture) {
    auto known = sizes_.find(picture);
    if (known == sizes_.end())
        known = sizes_.emplace(picture, readPictureSize(folder_ / picture)).first;
    return known->second;
}

PictureHold AssetFolder::hold(const std::string& picture, Need need) {
    return pictures_.hold(picture, pictureSize(picture), need);
}

float AssetFolder::textWidth(const std::string& text, const Font& font) {
    return static_cast<float>(typeface(font.name).width(text) * font.size);
}

void AssetFolder::loadFont(const std::string& name) {
    if (typefaces_.contains(name) || loading_.contains(name)) return;
    std::promise<std::unique_ptr<Typeface>> loaded;
    FontLoad& load = loading_[name];
    load.loaded = loaded.get_future();
    try {
        load.loader = std::thread([name, loaded = std::move(loaded), wake = fontWake_]() mutable {
            try {
                loaded.set_value(std::make_unique<Typeface>(name));
            } catch (...) {
                loaded.set_exception(std::current_exception());
            }
            const std::scoped_lock lock(wake->mutex);
            if (wake->wake) wake->wake();
        });
    } catch (const std::system_error& error) {
        loading_.erase(name);
        // Short of memory for the thread's stack, the system says only "try again".
        throw AssetError(
            name, error.code() == std::errc::resource_unavailable_try_again
                      ? "out of memory for a thread to read the font"
                      : std::string("cannot start a thread to read the font: ") + error.what());
    }
}

std::unique_ptr<Typeface> AssetFolder::finishLoading(const std::string& name, FontLoad& load) {
    // A slow disk or network mount, or a loaded machine, is still an answer to come; a FIFO or
    // a mount that never answers is waited for until the player ends the game.
    if (load.loaded.wait_for(fontPatience) == std::future_status::timeout) {
        logLine("wait", name + slowFolders);
        load.loaded.wait();
    }
    load.loader.join();
    return load.loaded.get();
}

const Typeface& AssetFolder::typeface(const std::string& name) {
    auto found = typefaces_.find(name);
    if (found == typefaces_.end()) {
        loadFont(name);
        // Out of the map, the entry keeps its name, which may be the one asked with.
        auto entry = loading_.extract(name);
        found = typefaces_.emplace(entry.key(), finishLoading(entry.key(), entry.mapped())).first;
    }
    return *found->second;
}

void AssetFolder::waitForFonts() {
    while (!loading_.empty()) typeface(loading_.begin()->first);
}

bool AssetFolder::waitForFonts(
    const std::function<bool(std::optional<std::chrono::milliseconds>)>& meanwhile) {
    const auto saySlow = std::chrono::steady_clock::now() + fontPatience;
    bool said = false;
    while (!fontsLoaded()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            saySlow - std::chrono::steady_clock::now());
        if (!said && left <= std::chrono::milliseconds::zero()) {
            for (const auto& [name, load] : loading_) {
                if (!ready(load.loaded)) logLine("wait", name + slowFolders);
            }
            said = true;
        }
        if (!meanwhile(said ? std::nullopt : std::optional(left))) {
            fontsLeft_ = true;
            return false;
        }
    }
    waitForFonts();
    return true;
}

bool AssetFolder::fontsLoaded() const {
    return std::ranges::all_of(loading_,
                               [](const auto& entry) { return ready(entry.second.loaded); });
}

}  // namespace wordsearch
