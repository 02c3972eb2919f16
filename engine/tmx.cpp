#include "engine/tmx.h"

#define ZLIB_CONST
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string_view>
#include <utility>

namespace wordsearch {
namespace {

// Far beyond the game's boards, which are at most 10 by 10 tiles in one layer, and small enough
// that no map takes much memory or time to draw.
constexpr int mostTilesASide = 100;
constexpr int mostLayers = 8;               // Groups and object layers among them.
constexpr std::int64_t mostTiles = 10'000;  // In all tile layers together, empty places too.
// A side of the largest picture that is read, so of the largest tile, margin or spacing.
constexpr int largestTileSide = 4096;
// Tiled keeps a tile's flips and turns in the top four bits of its 32-bit tile number.
constexpr std::int64_t largestField = 0xFFFF'FFFF;
constexpr std::int64_t flipBits = 0xF000'0000;
constexpr std::int64_t largestTileNumber = 0x0FFF'FFFF;
// In base64, a layer holds its tile numbers as 32-bit numbers, the lowest byte first.
constexpr std::size_t tileNumberBytes = 4;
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
    {"group"},
    {"objectgroup"},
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
    {"backgroundcolor"},  // Tiled shows it behind the tile set's own view only.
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
constexpr Attribute dataAttributes[] = {{"encoding"}, {"compression"}};
// A group draws its layers in order, hidden with it; what would change them is refused.
constexpr Attribute groupAttributes[] = {
    {"id"},
    {"name"},
    {"class"},
    {"locked"},
    {"visible"},
    {"opacity", "layer opacity", 1},
    {"offsetx", "a layer offset", 0},
    {"offsety", "a layer offset", 0},
    {"parallaxx", "parallax", 1},
    {"parallaxy", "parallax", 1},
    {"tintcolor", "a tint colour"},
};
constexpr Element groupChildren[] = {
    {"properties"}, {"layer"}, {"group"}, {"objectgroup"}, {"imagelayer", "image layers"}};
// An object layer that is hidden or empty draws nothing, whatever its attributes say; one that
// shows objects is refused.
constexpr Attribute objectLayerAttributes[] = {
    {"id"},      {"name"},    {"class"},   {"color"},     {"locked"},    {"visible"},
    {"opacity"}, {"offsetx"}, {"offsety"}, {"parallaxx"}, {"parallaxy"}, {"tintcolor"},
    {"x"},       {"y"},       {"width"},   {"height"},    {"draworder"},
};
constexpr Element objectLayerChildren[] = {{"properties"}, {"object"}};

// How a layer writes its tile numbers: as decimal text, or in base64, compressed or not.
enum class Packing { Csv, Plain, Deflate, Zstd };
struct LayerFormat {
    std::string_view encoding;
    std::string_view compression;
    Packing packing;
};
constexpr LayerFormat layerFormats[] = {
    {"csv", "", Packing::Csv},
    {"base64", "", Packing::Plain},
    // zlib's inflate takes either header, as Tiled does under either name.
    {"base64", "zlib", Packing::Deflate},
    {"base64", "gzip", Packing::Deflate},
    {"base64", "zstd", Packing::Zstd},
};

constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

// The code point that the text begins with, and its length in bytes; none where the bytes are not
// UTF-8, which leaves out overlong forms, surrogates and code points past U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> firstCodePoint(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    char32_t point = 0;
    unsigned least = 0x80;  // What the second byte may be.
    unsigned most = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0FU;
        least = lead == 0xE0 ? 0xA0 : least;
        most = lead == 0xED ? 0x9F : most;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07U;
        least = lead == 0xF0 ? 0x90 : least;
        most = lead == 0xF4 ? 0x8F : most;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t next = 1; next < length; ++next) {
        if (byte(next) < (next == 1 ? least : 0x80) || byte(next) > (next == 1 ? most : 0xBF)) {
            return std::nullopt;
        }
        point = point << 6U | (byte(next) & 0x3FU);
    }
    return std::pair{point, length};
}

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character that the reference at the start of the text stands for; none unless it is one that
// XML knows without a DOCTYPE.
std::optional<char32_t> referenced(std::string_view text) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(1, end - 1);
    for (const auto& [entity, character] :
         {std::pair{"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}}) {
        if (name == entity) return character;
    }
    const bool hexadecimal = name.starts_with("#x");
    if (!name.starts_with('#')) return std::nullopt;
    const std::string_view digits = name.substr(hexadecimal ? 2 : 1);
    std::uint32_t character = 0;
    const char* stop = digits.data() + digits.size();
    const auto [last, error] =
        std::from_chars(digits.data(), stop, character, hexadecimal ? 16 : 10);
    if (digits.empty() || last != stop || error != std::errc()) return std::nullopt;
    return character;
}

// pugixml takes what Tiled refuses or reads otherwise: it does not apply a DOCTYPE, and it takes
// bytes that are not UTF-8, characters that XML does not allow (a NUL ends its reading), and
// references to those or to no character.
std::optional<std::string> xmlFault(std::string_view text) {
    // Where "&" is plain text, and until what.
    constexpr std::pair<std::string_view, std::string_view> plain[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    std::string_view plainUntil;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        const auto where = [at] { return " at byte " + std::to_string(at); };
        if (plainUntil.empty()) {
            if (rest.starts_with("<!DOCTYPE")) return "a DOCTYPE is not supported";
            for (const auto& [begin, end] : plain) {
                if (rest.starts_with(begin)) plainUntil = end;
            }
            if (rest.starts_with('&')) {
                const auto character = referenced(rest);
                if (!character) return "a bare \"&\" or an unknown entity" + where();
                if (!isXmlCharacter(*character)) {
                    return "a reference to a character that XML does not allow" + where();
                }
            }
        } else if (rest.starts_with(plainUntil)) {
            at += plainUntil.size();
            plainUntil = {};
            continue;
        }
        const auto character = firstCodePoint(rest);
        if (!character) return "not UTF-8" + where();
        if (!isXmlCharacter(character->first)) {
            return "a character that XML does not allow" + where();
        }
        at += character->second;
    }
    return std::nullopt;
}

// Whether nothing but blanks follows the map's end. Neither pugixml nor Tiled reads that far, but a
// file that goes on is damaged.
bool endsWithTheMap(std::string_view text) {
    text = trimmed(text);
    if (!text.ends_with('>')) return false;
    return trimmed(text.substr(0, text.size() - 1)).ends_with("</map");
}

bool namesUtf8(std::string_view encoding) {
    constexpr std::string_view utf8 = "utf-8";
    return std::ranges::equal(encoding, utf8, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The first attribute that an element has twice: pugixml keeps both, and Tiled refuses the file.
struct RepeatedAttribute : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
        names.clear();
        for (const auto attribute : node.attributes()) names.emplace_back(attribute.name());
        std::ranges::sort(names);
        const auto twice = std::ranges::adjacent_find(names);
        if (twice == names.end()) return true;
        found = '"' + std::string(*twice) + "\" is given twice on <" + node.name() + '>';
        return false;
    }
    std::vector<std::string_view> names;
    std::string found;
};

class TmxReader {
public:
    TmxReader(Assets& assets, const std::string& file) : assets_(assets), file_(file) {}

    TileMapData read() {
        const std::string text = assets_.readText(file_);
        if (const auto fault = xmlFault(text)) fail(*fault);
        pugi::xml_document document;
        const auto parsed = document.load_buffer(text.data(), text.size(),
                                                 pugi::parse_default | pugi::parse_declaration,
                                                 pugi::encoding_utf8);
        require(parsed, std::string("damaged tile map: ") + parsed.description());
        if (const auto declaration = document.first_child();
            declaration.type() == pugi::node_declaration) {
            const auto encoding = declaration.attribute("encoding");
            require(!encoding || namesUtf8(encoding.value()), "only UTF-8 tile maps can be read");
        }

        const auto map = document.document_element();
        require(map.name() == std::string_view("map"),
                std::string("not a tile map: it holds <") + map.name() + ">, not <map>");
        require(endsWithTheMap(text), "not a tile map: it goes on after </map>");
        RepeatedAttribute repeated;
        document.traverse(repeated);
        require(repeated.found.empty(), repeated.found);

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
        // Gathered before any is read, so that a map of many is refused before it takes memory.
        gatherLayers(map, true);
        require(!tileLayers_.empty(), "the tile map has no layer");
        const std::int64_t tiles = std::ssize(tileLayers_) * map_.columns * map_.rows;
        require(tiles <= mostTiles, "too large: " + std::to_string(tiles) +
                                        " tiles in all layers; at most " +
                                        std::to_string(mostTiles));

        readTileSet(map.child("tileset"));
        for (const auto& [layer, shown] : tileLayers_) readLayer(layer, shown);
        return map_;
    }

private:
    struct GatheredLayer {
        pugi::xml_node node;
        bool shown = true;  ///< Neither it nor a group around it is hidden.
    };

    // The tile layers in the order in which they are drawn, through groups.
    void gatherLayers(pugi::xml_node parent, bool shown) {
        for (const auto child : parent.children()) {
            const std::string_view name = child.name();
            // Tiled cannot find the tiles of a layer that comes before its tile set.
            require(name != "tileset" || tileLayers_.empty(), "the tile set comes after a layer");
            if (name != "layer" && name != "group" && name != "objectgroup") continue;
            require(++layerCount_ <= mostLayers,
                    "too many layers: more than " + std::to_string(mostLayers));
            const bool layerShown = shown && isShown(child);
            if (name == "layer") {
                tileLayers_.push_back({child, layerShown});
            } else if (name == "group") {
                checkAttributes(child, groupAttributes);
                checkChildren(child, groupChildren);
                gatherLayers(child, layerShown);
            } else {
                checkAttributes(child, objectLayerAttributes);
                checkChildren(child, objectLayerChildren);
                require(!layerShown || !child.child("object"), "objects are not supported");
            }
        }
    }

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

    void readLayer(pugi::xml_node node, bool shown) {
        checkAttributes(node, layerAttributes);
        checkChildren(node, layerChildren);
        // Tiled takes a layer without its size for one of no tiles, and its numbers for corrupt.
        for (const auto& [side, tiles] :
             {std::pair{"width", map_.columns}, {"height", map_.rows}}) {
            require(wholeNumber(node.attribute(side).value()) == tiles,
                    "a layer's size is not the map's");
        }
        const auto data = node.child("data");
        require(data, "a layer has no <data>");
        require(!data.next_sibling("data"), "a layer has more than one <data>");
        checkAttributes(data, dataAttributes);
        const std::string_view encoding = data.attribute("encoding").value();
        const std::string_view compression = data.attribute("compression").value();
        require(!encoding.empty(), "layers of <tile> elements are not supported");
        const auto format = std::ranges::find_if(layerFormats, [&](const LayerFormat& known) {
            return known.encoding == encoding && known.compression == compression;
        });
        require(format != std::end(layerFormats),
                "layers in " + quoted(encoding) +
                    (compression.empty() ? "" : " with " + quoted(compression)) +
                    " are not supported");

        // Tiled reads each run of text between comments as the whole layer, and CDATA as a run.
        std::string_view text;
        bool seen = false;
        for (const auto part : data.children()) {
            if (part.type() == pugi::node_element) {
                fail(std::string("a layer's data holds <") + part.name() + ">");
            }
            require(!seen, "a layer's tile numbers are split by a comment or CDATA");
            text = part.value();
            seen = true;
        }

        TileLayerData layer{node.attribute("name").value(), shown, {}};
        // The sizes are bounded, so this is small; a layer that runs on is stopped at once.
        layer.tiles.reserve(expectedTiles());
        if (format->packing == Packing::Csv) {
            readCsv(trimmed(text), layer);
        } else {
            const std::string bytes = unpack(text, format->packing);
            require(bytes.size() % tileNumberBytes == 0,
                    "a layer's data ends within a tile number");
            for (std::size_t at = 0; at < bytes.size(); at += tileNumberBytes) {
                std::uint32_t tile = 0;
                for (std::size_t byte = tileNumberBytes; byte-- > 0;) {
                    tile = tile << 8U | static_cast<unsigned char>(bytes[at + byte]);
                }
                addTile(layer, tile);
            }
        }
        require(std::ssize(layer.tiles) == expectedTiles(),
                "wrong tile count: " + std::to_string(layer.tiles.size()) + " in a layer of " +
                    std::to_string(expectedTiles()));
        map_.layers.push_back(std::move(layer));
    }

    void readCsv(std::string_view text, TileLayerData& layer) const {
        require(!text.ends_with(','), "a layer's tile numbers end with a comma");
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            const std::string_view field = trimmed(text.substr(start, comma - start));
            start = comma + 1;
            requireRoom(layer);
            const auto tile = wholeNumber(field);
            if (!tile) {
                fail((field.empty() ? std::string("an empty field") : quoted(field)) +
                     " is not a tile number");
            }
            addTile(layer, *tile);
        }
    }

    // Every format's numbers end here, bounded and checked alike.
    void addTile(TileLayerData& layer, std::int64_t tile) const {
        requireRoom(layer);
        if (tile < 0 || tile > largestField) fail("a tile number is out of range");
        if ((tile & flipBits) != 0) fail("flipped tiles are not supported");
        if (!isTile(tile)) fail("a tile number is out of range");
        layer.tiles.push_back(static_cast<int>(tile));
    }

    void requireRoom(const TileLayerData& layer) const {
        if (std::ssize(layer.tiles) == expectedTiles()) fail(tooManyTiles());
    }

    std::int64_t expectedTiles() const { return std::int64_t{map_.columns} * map_.rows; }

    std::string tooManyTiles() const {
        return "wrong tile count: more than " + std::to_string(expectedTiles()) +
               " in a layer of " + std::to_string(expectedTiles());
    }

    // Blanks may come anywhere, as Tiled skips them.
    std::string fromBase64(std::string_view text, std::size_t most) const {
        std::string bytes;
        std::uint32_t bits = 0;
        unsigned held = 0;
        std::size_t digits = 0;
        std::size_t padding = 0;
        for (const char c : text) {
            if (blanks.find(c) != std::string_view::npos) continue;
            ++digits;
            if (c == '=') {
                ++padding;
                continue;
            }
            const std::size_t value = base64Digits.find(c);
            if (value == std::string_view::npos || padding > 0) {
                fail("a layer's data is not base64: it holds " + quoted(std::string_view(&c, 1)));
            }
            bits = bits << 6U | value;
            held += 6;
            if (held >= 8) {
                held -= 8;
                bytes.push_back(static_cast<char>(bits >> held & 0xFFU));
                if (bytes.size() > most) fail(tooManyTiles());
            }
        }
        require(digits % 4 == 0 && padding <= 2, "a layer's base64 ends part way");
        return bytes;
    }

    // The bytes of the tile numbers, which are refused as soon as they pass the layer's size.
    std::string unpack(std::string_view base64, Packing packing) const {
        const std::size_t most = expectedTiles() * tileNumberBytes;
        if (packing == Packing::Plain) return fromBase64(base64, most);
        // What is packed is bounded by the file's size.
        const std::string packed = fromBase64(base64, std::string::npos);
        // One byte over the most, to see a layer run on.
        std::string bytes(most + 1, '\0');
        const std::size_t made =
            packing == Packing::Deflate ? inflated(packed, bytes) : unzstd(packed, bytes);
        require(made <= most, tooManyTiles());
        bytes.resize(made);
        return bytes;
    }

    // How many bytes it wrote, which are all of the stream's if they fit.
    std::size_t inflated(std::string_view packed, std::string& bytes) const {
        z_stream stream{};
        require(inflateInit2(&stream, MAX_WBITS + 32) == Z_OK, "zlib cannot start");
        const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
        stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
        stream.avail_out = static_cast<uInt>(bytes.size());
        int status = Z_OK;
        while (status == Z_OK && stream.avail_out > 0) status = inflate(&stream, Z_NO_FLUSH);
        if (stream.avail_out == 0) return stream.total_out;
        require(status == Z_STREAM_END && stream.avail_in == 0,
                std::string("a layer's compressed data is damaged") +
                    (stream.msg ? std::string(": ") + stream.msg : ""));
        return stream.total_out;
    }

    // Decoded straight into the bytes, whose room bounds the memory as well: a stream would
    // allocate the window that the frame asks for.
    std::size_t unzstd(std::string_view packed, std::string& bytes) const {
        const std::size_t made =
            ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
        if (ZSTD_getErrorCode(made) == ZSTD_error_dstSize_tooSmall) return bytes.size();
        require(!ZSTD_isError(made),
                std::string("a layer's compressed data is damaged: ") + ZSTD_getErrorName(made));
        return made;
    }

    bool isTile(std::int64_t tile) const {
        const TileSet& set = map_.tileSet;
        return tile == 0 || (tile >= set.firstTile && tile - set.firstTile < set.count);
    }

    bool isShown(pugi::xml_node node) const {
        const auto visible = node.attribute("visible");
        if (!visible) return true;
        const auto shown = wholeNumber(visible.value());
        require(shown && (*shown == 0 || *shown == 1), unusable("visible"));
        return *shown == 1;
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
    std::vector<GatheredLayer> tileLayers_;
    int layerCount_ = 0;
};

}  // namespace

TileMapData readTmx(Assets& assets, const std::string& file) {
    return TmxReader(assets, file).read();
}

}  // namespace wordsearch
