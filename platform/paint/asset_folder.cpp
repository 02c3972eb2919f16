#include "platform/paint/asset_folder.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

namespace wordsearch {
namespace {

using namespace std::string_view_literals;

// Every PNG file opens with these bytes, followed by its width and its height.
constexpr auto pngOpening = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv;
constexpr unsigned longestSide = 32'767;  // Cairo's limit.
constexpr auto damagedPicture = "damaged picture, or not a PNG file";

unsigned readBigEndian(std::istream& stream) {
    unsigned number = 0;
    for (int byte = 0; byte < 4; ++byte) number = number << 8U | (stream.get() & 0xFFU);
    return number;
}

}  // namespace

std::ifstream AssetFolder::open(const std::string& file) const {
    std::ifstream stream(folder_ / file, std::ios::binary);
    if (!stream) throw AssetError(folder_ / file, std::strerror(errno));
    return stream;
}

std::string AssetFolder::readText(const std::string& file) {
    std::ostringstream text;
    text << open(file).rdbuf();
    return text.str();
}

Size AssetFolder::pixelSize(const std::string& picture) {
    std::ifstream stream = open(picture);
    std::string opening(pngOpening.size(), '\0');
    stream.read(opening.data(), std::ssize(opening));
    const unsigned width = readBigEndian(stream);
    const unsigned height = readBigEndian(stream);
    const auto fits = [](unsigned side) { return side > 0 && side <= longestSide; };
    if (!stream || opening != pngOpening || !fits(width) || !fits(height)) {
        throw AssetError(folder_ / picture, damagedPicture);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

float AssetFolder::textWidth(const std::string& text, const Font& font) {
    return static_cast<float>(typeface(font.name).width(text) * font.size);
}

Surface AssetFolder::decode(const std::string& picture) const {
    Surface surface(cairo_image_surface_create_from_png((folder_ / picture).c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw AssetError(folder_ / picture, damagedPicture);
    }
    return surface;
}

const Typeface& AssetFolder::typeface(const std::string& name) {
    return typefaces_.try_emplace(name, name).first->second;
}

}  // namespace wordsearch
