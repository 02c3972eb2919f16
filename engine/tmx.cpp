#include "engine/tmx.h"

#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

namespace wordsearch {
namespace {

// Far beyond any real map, and small enough that products of two sizes fit an int.
constexpr int largestSize = 10'000;

std::optional<int> wholeNumber(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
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
        map_.tileWidth = size(map, "tilewidth");
        map_.tileHeight = size(map, "tileheight");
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

        const Size picture = assets_.pixelSize(set.picture);
        const int rows = (set.count + set.columns - 1) / set.columns;
        require(set.columns * map_.tileWidth <= static_cast<int>(picture.width) &&
                    rows * map_.tileHeight <= static_cast<int>(picture.height),
                "the tile set has more tiles than " + set.picture + " holds");
    }

    void readLayer(pugi::xml_node node) {
        const auto data = node.child("data");
        require(is(data, "encoding", "csv"), "only CSV layers can be read");

        TileLayerData layer{node.attribute("name").value(), {}};
        std::istringstream fields(data.text().get());
        for (std::string field; std::getline(fields, field, ',');) {
            const auto tile = wholeNumber(field);
            require(tile && isTile(*tile), "a tile number is out of range");
            layer.tiles.push_back(*tile);
        }
        const int expected = map_.columns * map_.rows;
        require(std::ssize(layer.tiles) == expected,
                "wrong tile count: " + std::to_string(layer.tiles.size()) + " in a layer of " +
                    std::to_string(expected));
        map_.layers.push_back(std::move(layer));
    }

    bool isTile(int tile) const {
        const TileSet& set = map_.tileSet;
        return tile == 0 || (tile >= set.firstTile && tile < set.firstTile + set.count);
    }

    static bool is(pugi::xml_node node, const char* attribute, std::string_view value) {
        return node.attribute(attribute).value() == value;
    }

    int size(pugi::xml_node node, const char* attribute) const {
        const int number = wholeNumber(node.attribute(attribute).value()).value_or(0);
        require(number > 0 && number <= largestSize,
                std::string("missing or unusable \"") + attribute + '"');
        return number;
    }

    void require(bool condition, const std::string& cause) const {
        if (!condition) throw AssetError(file_, cause);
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
