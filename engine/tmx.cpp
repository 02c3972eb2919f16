#include "engine/tmx.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace wordsearch {
namespace {

// Far beyond the game's boards, which are at most 10 by 10 tiles, and small enough that no layer
// can take much memory.
constexpr int mostTilesASide = 100;
// A side of the largest picture that is read, so of the largest tile.
constexpr int largestTileSide = 4096;
// Enough of a field that is not a tile number to find it in the file.
constexpr std::size_t longestQuote = 20;

constexpr std::string_view blanks = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A whole number in decimal amid blanks. One too long for any integer stands as the largest or the
// least, which no range holds.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (stop != end) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        return text.starts_with('-') ? INT64_MIN : INT64_MAX;
    }
    if (error != std::errc()) return std::nullopt;
    return number;
}

std::string by(std::int64_t across, std::int64_t down) {
    return std::to_string(across) + " by " + std::to_string(down);
}

// The field on one line, and cut short if long.
std::string quoted(std::string_view field) {
    std::string shown(field.substr(0, longestQuote));
    std::ranges::replace_if(
        shown, [](char c) { return blanks.find(c) != blanks.npos; }, ' ');
    return '"' + shown + (field.size() > longestQuote ? "...\"" : "\"");
}

class TmxReader {
public:
    TmxReader(Assets& assets, const std::string& file) : assets_(assets), file_(file) {}

    TileMapData read() {
        const std::string text = assets_.readText(file_);
        pugi::xml_document document;
        const auto parsed = document.load_buffer(text.data(), text.size());
        require(parsed, std::string("damaged tile map: ") + parsed.description());

        const auto map = document.child("map");
        require(is(map, "orientation", "orthogonal") && !map.attribute("infinite").as_bool(),
                "only finite orthogonal tile maps can be read");
        map_.columns = size(map, "width");
        map_.rows = size(map, "height");
        require(map_.columns <= mostTilesASide && map_.rows <= mostTilesASide,
                "too large: " + by(map_.columns, map_.rows) + " tiles; at most " +
                    by(mostTilesASide, mostTilesASide));
        map_.tileWidth = size(map, "tilewidth");
        map_.tileHeight = size(map, "tileheight");
        require(map_.tileWidth <= largestTileSide && map_.tileHeight <= largestTileSide,
                "too large: tiles of " + by(map_.tileWidth, map_.tileHeight) + "; at most " +
                    by(largestTileSide, largestTileSide));
        readTileSet(map.child("tileset"));
        for (const auto layer : map.children("layer")) readLayer(layer);
        require(!map_.layers.empty(), "the tile map has no layer");
        return map_;
    }

private:
    void readTileSet(pugi::xml_node node) {
        TileSet& set = map_.tileSet;
        set.picture = node.child("image").attribute("source").value();
        require(!set.picture.empty() && !node.next_sibling("tileset"),
                "only one embedded tile set with one picture can be read");
        require(size(node, "tilewidth") == map_.tileWidth &&
                    size(node, "tileheight") == map_.tileHeight &&
                    node.attribute("margin").as_int() == 0 &&
                    node.attribute("spacing").as_int() == 0,
                "only tiles of the map's own tile size, without margin or spacing, can be read");
        set.firstTile = size(node, "firstgid");
        set.columns = size(node, "columns");
        set.count = size(node, "tilecount");

        const Size picture = assets_.pictureSize(set.picture);
        const std::int64_t rows = (std::int64_t{set.count} + set.columns - 1) / set.columns;
        require(std::int64_t{set.columns} * map_.tileWidth <= static_cast<int>(picture.width) &&
                    rows * map_.tileHeight <= static_cast<int>(picture.height),
                "the tile set has more tiles than " + set.picture + " holds");
    }

    void readLayer(pugi::xml_node node) {
        const auto data = node.child("data");
        require(is(data, "encoding", "csv"), "only CSV layers can be read");

        const std::string_view text = trimmed(data.text().get());
        require(!text.ends_with(','), "a layer's tile numbers end with a comma");
        // The sizes are bounded, so this is small; a layer that runs on is stopped at once.
        const int expected = map_.columns * map_.rows;
        TileLayerData layer{node.attribute("name").value(), {}};
        layer.tiles.reserve(expected);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string_view field = trimmed(text.substr(start, comma - start));
            start = comma + 1;
            if (std::ssize(layer.tiles) == expected) {
                fail("wrong tile count: more than " + std::to_string(expected) + " in a layer of " +
                     std::to_string(expected));
            }
            const auto tile = wholeNumber(field);
            if (!tile) {
                fail((field.empty() ? std::string("an empty field") : quoted(field)) +
                     " is not a tile number");
            }
            if (!isTile(*tile)) fail("a tile number is out of range");
            layer.tiles.push_back(static_cast<int>(*tile));
        }
        require(std::ssize(layer.tiles) == expected,
                "wrong tile count: " + std::to_string(layer.tiles.size()) + " in a layer of " +
                    std::to_string(expected));
        map_.layers.push_back(std::move(layer));
    }

    bool isTile(std::int64_t tile) const {
        const TileSet& set = map_.tileSet;
        return tile == 0 || (tile >= set.firstTile && tile - set.firstTile < set.count);
    }

    static bool is(pugi::xml_node node, const char* attribute, std::string_view value) {
        return node.attribute(attribute).value() == value;
    }

    // A positive whole number that an int holds.
    int size(pugi::xml_node node, const char* attribute) const {
        const auto number = wholeNumber(node.attribute(attribute).value());
        require(number && *number > 0 && *number <= INT_MAX,
                std::string("missing or unusable \"") + attribute + '"');
        return static_cast<int>(*number);
    }

    void require(bool condition, const std::string& cause) const {
        if (!condition) fail(cause);
    }

    [[noreturn]] void fail(const std::string& cause) const {
        throw AssetError(assets_.pathOf(file_), cause);
    }

    Assets& assets_;
    const std::string& file_;
    TileMapData map_;
};

}  // namespace

TileMapData readTmx(Assets& assets, const std::string& file) {
    return TmxReader(assets, file).read();
}

}  // namespace wordsearch
