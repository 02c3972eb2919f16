#include "engine/tmx.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string_view>

namespace wordsearch {
namespace {

// Far beyond the game's boards, which are at most 10 by 10 tiles in one layer, and small enough
// that no map takes much memory or time to draw.
constexpr int mostTilesASide = 100;
constexpr int mostLayers = 8;
constexpr std::int64_t mostTiles = 10'000;  // In all layers together, empty places too.
// A side of the largest picture that is read, so of the largest tile, margin or spacing.
constexpr int largestTileSide = 4096;
// Tiled keeps a tile's flips and turns in the top four bits of its 32-bit tile number.
constexpr std::int64_t largestField = 0xFFFF'FFFF;
constexpr std::int64_t flipBits = 0xF000'0000;
constexpr std::int64_t largestTileNumber = 0x0FFF'FFFF;
// Enough of a field that is not a tile number to find it in the file.
constexpr std::size_t longestQuote = 20;

constexpr std::string_view blanks = " \t\r\n";

// What the reader makes of an attribute. Those it does not know are refused.
struct Attribute {
    std::string_view name;
    // Empty for an attribute that the reader reads, or that changes nothing drawn. Otherwise what
    // Tiled would draw for it, which the reader cannot.
    std::string_view feature{};
    // The number that leaves the feature out, for a feature that has one.
    std::optional<double> neutral{};
};

// What the reader makes of a child element. Those it does not know are refused.
struct Element {
    std::string_view name;
    std::string_view feature{};  // Empty for an element that is read, or that draws nothing.
};

constexpr Attribute mapAttributes[] = {
    {"version"},
    {"tiledversion"},
    {"class"},
    {"orientation"},
    {"renderorder"},
    {"compressionlevel"},
    {"width"},
    {"height"},
    {"tilewidth"},
    {"tileheight"},
    {"hexsidelength"},
    {"staggeraxis"},
    {"staggerindex"},
    {"parallaxoriginx"},
    {"parallaxoriginy"},
    {"infinite"},
    {"nextlayerid"},
    {"nextobjectid"},
    {"backgroundcolor", "a background colour"},
};
constexpr Element mapChildren[] = {
    {"properties"},
    {"editorsettings"},
    {"tileset"},
    {"layer"},
    {"group", "layer groups"},
    {"objectgroup", "object layers"},
    {"imagelayer", "image layers"},
};
constexpr Attribute tileSetAttributes[] = {
    {"firstgid"},
    {"name"},
    {"class"},
    {"tilewidth"},
    {"tileheight"},
    {"spacing"},
    {"margin"},
    {"tilecount"},
    {"columns"},
    {"objectalignment"},
    {"tilerendersize"},
    {"fillmode"},
    {"source", "an external tile set"},
};
constexpr Element tileSetChildren[] = {
    {"image"},    {"tileoffset"},      {"grid"}, {"properties"}, {"terraintypes"},
    {"wangsets"}, {"transformations"}, {"tile"},
};
constexpr Element tileChildren[] = {
    {"properties"}, {"image"}, {"objectgroup"}, {"animation", "animated tiles"}};
constexpr Attribute imageAttributes[] = {
    {"source"}, {"width"}, {"height"}, {"format"}, {"trans", "a transparent colour"}};
constexpr Attribute tileOffsetAttributes[] = {{"x", "a tile offset", 0}, {"y", "a tile offset", 0}};
constexpr Attribute layerAttributes[] = {
    {"id"},
    {"name"},
    {"class"},
    {"width"},
    {"height"},
    {"locked"},
    {"visible"},
    {"opacity", "layer opacity", 1},
    {"offsetx", "a layer offset", 0},
    {"offsety", "a layer offset", 0},
    {"x", "a layer position", 0},
    {"y", "a layer position", 0},
    {"parallaxx", "parallax", 1},
    {"parallaxy", "parallax", 1},
    {"tintcolor", "a tint colour"},
};
constexpr Element layerChildren[] = {{"properties"}, {"data"}};
constexpr Attribute dataAttributes[] = {{"encoding"}};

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

std::optional<double> decimalNumber(std::string_view text) {
    text = trimmed(text);
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || stop != end || error != std::errc()) return std::nullopt;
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

std::string unusable(const char* attribute) {
    return std::string("missing or unusable \"") + attribute + '"';
}

class TmxReader {
public:
    TmxReader(Assets& assets, const std::string& file) : assets_(assets), file_(file) {}

    TileMapData read() {
        const std::string text = assets_.readText(file_);
        pugi::xml_document document;
        // Blanks between the comments in a layer's data are kept, as Tiled keeps them.
        const auto parsed = document.load_buffer(text.data(), text.size(),
                                                 pugi::parse_default | pugi::parse_ws_pcdata);
        require(parsed, std::string("damaged tile map: ") + parsed.description());

        const auto map = document.document_element();
        require(map.name() == std::string_view("map"),
                std::string("not a tile map: it holds <") + map.name() + ">, not <map>");
        for (auto next = map.next_sibling(); next; next = next.next_sibling()) {
            require(next.type() != pugi::node_element,
                    "not a tile map: it holds more than a <map>");
        }
        checkAttributes(map, mapAttributes);
        checkChildren(map, mapChildren);
        require(is(map, "orientation", "orthogonal"), "only orthogonal tile maps can be read");
        const auto infinite = map.attribute("infinite")
                                  ? wholeNumber(map.attribute("infinite").value())
                                  : std::int64_t{0};
        require(infinite.has_value(), unusable("infinite"));
        require(*infinite == 0, "infinite tile maps are not supported");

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
        // Counted before any is read, so that a map of many is refused before it takes memory.
        const auto layers = map.children("layer");
        const auto layerCount = std::distance(layers.begin(), layers.end());
        require(layerCount > 0, "the tile map has no layer");
        require(layerCount <= mostLayers, "too many layers: " + std::to_string(layerCount) +
                                              "; at most " + std::to_string(mostLayers));
        const std::int64_t tiles = layerCount * map_.columns * map_.rows;
        require(tiles <= mostTiles, "too large: " + std::to_string(tiles) +
                                        " tiles in all layers; at most " +
                                        std::to_string(mostTiles));

        readTileSet(map.child("tileset"));
        for (const auto layer : layers) readLayer(layer);
        return map_;
    }

private:
    void readTileSet(pugi::xml_node node) {
        TileSet& set = map_.tileSet;
        const auto image = node.child("image");
        set.picture = image.attribute("source").value();
        require(
            !set.picture.empty() && !image.next_sibling("image") && !node.next_sibling("tileset"),
            "only one embedded tile set with one picture can be read");
        checkAttributes(node, tileSetAttributes);
        checkChildren(node, tileSetChildren);
        checkAttributes(image, imageAttributes);
        for (const auto offset : node.children("tileoffset")) {
            checkAttributes(offset, tileOffsetAttributes);
        }
        for (const auto tile : node.children("tile")) checkChildren(tile, tileChildren);
        require(size(node, "tilewidth") == map_.tileWidth &&
                    size(node, "tileheight") == map_.tileHeight,
                "only tiles of the map's own tile size can be read");
        set.margin = gap(node, "margin");
        set.spacing = gap(node, "spacing");
        set.firstTile = size(node, "firstgid");
        set.columns = size(node, "columns");
        set.count = size(node, "tilecount");

        // Tiled cuts the picture into as many tiles as fit, margin and spacing between, whatever
        // the file says; so the tile set must say the same.
        const Size picture = assets_.pictureSize(set.picture);
        const auto held = [&](float side, int tile) {
            return (static_cast<std::int64_t>(side) - set.margin + set.spacing) /
                   (tile + set.spacing);
        };
        const std::int64_t columns = held(picture.width, map_.tileWidth);
        require(columns == set.columns, set.picture + " holds " + std::to_string(columns) +
                                            " columns of tiles, where the tile set says " +
                                            std::to_string(set.columns));
        require(set.count <= columns * held(picture.height, map_.tileHeight),
                "the tile set has more tiles than " + set.picture + " holds");
        const std::int64_t lastTile = std::int64_t{set.firstTile} + set.count - 1;
        require(lastTile <= largestTileNumber, "tile numbers up to " + std::to_string(lastTile) +
                                                   " do not fit; at most " +
                                                   std::to_string(largestTileNumber));
    }

    void readLayer(pugi::xml_node node) {
        checkAttributes(node, layerAttributes);
        checkChildren(node, layerChildren);
        const auto data = node.child("data");
        require(is(data, "encoding", "csv"), "only CSV layers can be read");
        require(!data.next_sibling("data"), "a layer has more than one <data>");
        checkAttributes(data, dataAttributes);
        for (const char* side : {"width", "height"}) {
            require(!node.attribute(side) ||
                        size(node, side) == (*side == 'w' ? map_.columns : map_.rows),
                    "a layer's size is not the map's");
        }
        TileLayerData layer{node.attribute("name").value(), true, {}};
        if (const auto visible = node.attribute("visible")) {
            const auto shown = wholeNumber(visible.value());
            require(shown && (*shown == 0 || *shown == 1), unusable("visible"));
            layer.visible = *shown == 1;
        }

        // As Tiled reads it: the text on either side of a comment runs together.
        std::string csv;
        for (const auto part : data.children()) {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
                csv += part.value();
            } else if (part.type() == pugi::node_element) {
                fail(std::string("a CSV layer holds <") + part.name() + ">");
            }
        }
        const std::string_view text = trimmed(csv);
        require(!text.ends_with(','), "a layer's tile numbers end with a comma");
        // The sizes are bounded, so this is small; a layer that runs on is stopped at once.
        const int expected = map_.columns * map_.rows;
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
            if (*tile < 0 || *tile > largestField) fail("a tile number is out of range");
            if ((*tile & flipBits) != 0) fail("flipped tiles are not supported");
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

    // Refuses what Tiled would draw and the reader cannot, unless it is left at its neutral value.
    void checkAttributes(pugi::xml_node node, std::span<const Attribute> known) const {
        for (const auto attribute : node.attributes()) {
            const auto rule =
                std::ranges::find(known, std::string_view(attribute.name()), &Attribute::name);
            require(rule != known.end(), std::string("\"") + attribute.name() + "\" on <" +
                                             node.name() + "> is not supported");
            if (rule->feature.empty()) continue;
            if (rule->neutral) {
                const auto value = decimalNumber(attribute.value());
                require(value.has_value(), unusable(attribute.name()));
                if (*value == *rule->neutral) continue;
            }
            fail(std::string(rule->feature) + " is not supported");
        }
    }

    void checkChildren(pugi::xml_node node, std::span<const Element> known) const {
        for (const auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const auto rule =
                std::ranges::find(known, std::string_view(child.name()), &Element::name);
            require(rule != known.end(), std::string("<") + child.name() + "> in <" + node.name() +
                                             "> is not supported");
            require(rule->feature.empty(), std::string(rule->feature) + " are not supported");
        }
    }

    static bool is(pugi::xml_node node, const char* attribute, std::string_view value) {
        return node.attribute(attribute).value() == value;
    }

    // A positive whole number that an int holds.
    int size(pugi::xml_node node, const char* attribute) const {
        const auto number = wholeNumber(node.attribute(attribute).value());
        require(number && *number > 0 && *number <= INT_MAX, unusable(attribute));
        return static_cast<int>(*number);
    }

    // Pixels that may be none, and are none unless the attribute is given.
    int gap(pugi::xml_node node, const char* attribute) const {
        if (!node.attribute(attribute)) return 0;
        const auto number = wholeNumber(node.attribute(attribute).value());
        require(number && *number >= 0 && *number <= largestTileSide, unusable(attribute));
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
