#include "platform/paint/asset_folder.h"

#include "platform/paint/asset_file.h"

namespace wordsearch {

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
    loading_.emplace(
        name, std::async(std::launch::async, [name] { return std::make_unique<Typeface>(name); }));
}

const Typeface& AssetFolder::typeface(const std::string& name) {
    auto found = typefaces_.find(name);
    if (found == typefaces_.end()) {
        auto loading = loading_.extract(name);
        found =
            typefaces_
                .emplace(name, loading ? loading.mapped().get() : std::make_unique<Typeface>(name))
                .first;
    }
    return *found->second;
}

void AssetFolder::waitForFonts() {
    while (!loading_.empty()) typeface(loading_.begin()->first);
}

}  // namespace wordsearch
