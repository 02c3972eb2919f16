#include "platform/paint/asset_folder.h"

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

}  // namespace

AssetFolder::~AssetFolder() {
    // A font still loading is waited for and freed here, so that neither its loader nor the font
    // is left in fontconfig or Cairo as the program ends.
    while (!loading_.empty()) {
        auto entry = loading_.extract(loading_.begin());
        try {
            finishLoading(entry.key(), entry.mapped());
        } catch (...) {
            // Why it failed was the game's to hear, had it asked for the font.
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
        load.loader = std::thread([name, loaded = std::move(loaded)]() mutable {
            try {
                loaded.set_value(std::make_unique<Typeface>(name));
            } catch (...) {
                loaded.set_exception(std::current_exception());
            }
        });
    } catch (const std::system_error& error) {
        loading_.erase(name);
        throw AssetError(name,
                         std::string("cannot start a thread to read the font: ") + error.what());
    }
}

std::unique_ptr<Typeface> AssetFolder::finishLoading(const std::string& name, FontLoad& load) {
    // A slow disk or network mount, or a loaded machine, is still an answer to come; a FIFO or
    // a mount that never answers is waited for until the player ends the game.
    if (load.loaded.wait_for(fontPatience) == std::future_status::timeout) {
        logLine("wait", name + ": the system's font folders are slow to answer; waiting for them");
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

}  // namespace wordsearch
