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
        known = sizes_.emplace(picture, checkPicture(folder_ / picture)).first;
    return known->second;
}

PictureHold AssetFolder::hold(const std::string& picture, Need need) {
    return pictures_.hold(picture, pictureSize(picture), need);
}

float AssetFolder::textWidth(const std::string& text, const Font& font) {
    return static_cast<float>(typeface(font.name).width(text) * font.size);
}

const Typeface& AssetFolder::typeface(const std::string& name) {
    return typefaces_.try_emplace(name, name).first->second;
}

}  // namespace wordsearch
