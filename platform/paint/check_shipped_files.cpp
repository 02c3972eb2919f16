#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/quote.h"
#include "engine/tmx.h"
#include "platform/paint/asset_file.h"
#include "platform/paint/picture_store.h"
#include "platform/paint/shipped_files.h"

namespace wordsearch {
namespace {

// What a tile map needs to be read, without the painter's store or the fonts.
class CheckedFolder : public Assets {
public:
    explicit CheckedFolder(const std::filesystem::path& folder) : folder_(folder) {}

    std::string readText(const std::string& file, std::size_t largest) override {
        return readAssetFile(folder_ / file, largest);
    }
    std::string pathOf(const std::string& file) const override { return folder_ / file; }
    // Each picture is checked whole once the maps are read.
    Size pictureSize(const std::string& picture) override {
        return readPictureSize(folder_ / picture);
    }
    PictureHold hold(const std::string& /*picture*/, Need /*need*/) override { return nullptr; }
    float textWidth(const std::string& /*text*/, const Font& /*font*/) override {
        throw std::logic_error("a check measures no text");
    }
    void loadFont(const std::string& /*name*/) override {}

private:
    const std::filesystem::path& folder_;
};

void checkPictureAtBothDensities(const std::filesystem::path& picture) {
    const Size single = checkPicture(picture);
    const std::filesystem::path twice = fileAt(picture, 2);
    // Its size is known from its header, so that one too large is never decoded.
    const Size doubled = readPictureSize(twice);
    if (doubled.width != 2 * single.width || doubled.height != 2 * single.height) {
        throw AssetError(twice,
                         "is not twice the size of " + shownPath(picture.filename().string()));
    }
    checkPicture(twice);
}

// The picture that a file holds at one density or another, by its name at one pixel a unit.
std::filesystem::path pictureIn(std::string_view file) {
    constexpr std::string_view twice = "@2x.png";
    if (file.ends_with(twice))
        return std::string(file.substr(0, file.size() - twice.size())) + ".png";
    return file;
}

}  // namespace

void checkShippedFiles(const std::filesystem::path& folder, Workers& workers) {
    CheckedFolder assets(folder);
    // Each picture, with the map that names it, if one does.
    std::map<std::filesystem::path, std::string> pictures;
    for (const std::string_view file : shippedFiles()) {
        // A map may name a picture that the build did not find, and the map draws it at either
        // density.
        if (file.ends_with(".tmx")) {
            const std::string map(file);
            std::string& namer = pictures[folder / readTmx(assets, map).tileSet.picture];
            if (namer.empty()) namer = assets.pathOf(map);
        }
        if (file.ends_with(".png")) pictures.try_emplace(folder / pictureIn(file));
    }
    // Side by side. The first in order that fails is the one named, whichever fails first.
    std::vector<Job<void>> checks;
    checks.reserve(pictures.size());
    for (const auto& named : pictures) {
        checks.push_back(workers.submit<void>(
            [picture = named.first, map = named.second] {
                try {
                    checkPictureAtBothDensities(picture);
                } catch (const AssetError& error) {
                    if (map.empty()) throw;
                    throw AssetError(std::string(error.what()) + "; named by " + shownPath(map));
                }
            },
            Priority::Shown));
    }
    for (const Job<void>& check : checks) check.get();
}

}  // namespace wordsearch
