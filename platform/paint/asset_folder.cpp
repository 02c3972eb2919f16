#include "platform/paint/asset_folder.h"

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "platform/paint/asset_file.h"

namespace wordsearch {
namespace {

// Far longer than fontconfig takes to answer from its cache, or to scan a system's fonts anew.
constexpr std::chrono::seconds fontReadLimit{5};

}  // namespace

AssetFolder::~AssetFolder() {
    // A font still loading is taken and freed here, so that neither its loader nor the font is
    // left in fontconfig or Cairo as the program ends. One that timed out was let go already.
    for (auto& [name, loading] : loading_) {
        if (loading.wait_for(fontReadLimit) != std::future_status::ready) continue;
        try {
            loading.get();
        } catch (...) {
            // Why it failed was the game's to hear, had it asked for the font.
        }
    }
}

std::string AssetFolder::readText(const std::string& file) {
    return readAssetFile(folder_ / file);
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
    // Not std::async, whose future would join a loader stuck in open() and so hang the game at
    // its end; the detached thread ends with the process.
    std::promise<std::unique_ptr<Typeface>> loaded;
    loading_.emplace(name, loaded.get_future());
    try {
        std::thread([name, loaded = std::move(loaded)]() mutable {
            try {
                loaded.set_value(std::make_unique<Typeface>(name));
            } catch (...) {
                loaded.set_exception(std::current_exception());
            }
        }).detach();
    } catch (const std::system_error& error) {
        loading_.erase(name);
        throw AssetError(name,
                         std::string("cannot start a thread to read the font: ") + error.what());
    }
}

const Typeface& AssetFolder::typeface(const std::string& name) {
    auto found = typefaces_.find(name);
    if (found == typefaces_.end()) {
        loadFont(name);
        // A FIFO or a stalled network mount in a font folder makes fontconfig's scan wait forever.
        if (loading_.at(name).wait_for(fontReadLimit) == std::future_status::timeout) {
            AssetError unread(name,
                              "the font could not be read: the system's font folders gave "
                              "no answer within " +
                                  std::to_string(fontReadLimit.count()) + " seconds");
            // Let go, and so not waited for again at the end. The name may be the entry's own.
            loading_.erase(name);
            throw unread;
        }
        found = typefaces_.emplace(name, loading_.extract(name).mapped().get()).first;
    }
    return *found->second;
}

void AssetFolder::waitForFonts() {
    while (!loading_.empty()) typeface(loading_.begin()->first);
}

}  // namespace wordsearch
