#include "engine/tmx.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/encodings.h"
#include "engine/layer_data.h"
#include "engine/quote.h"
#include "engine/text.h"

namespace wordsearch {
namespace {

// Far beyond the game's boards, which are at most 10 by 10 tiles in one layer, and small enough
// that no map takes much memory or time to draw.
constexpr int mostTilesASide = 100;
constexpr int mostLayers = 8;               // Groups and object layers among them.
constexpr std::int64_t mostTiles = 10'000;  // In all tile layers together, empty places too.
// A board's map is under a kilobyte, and the largest map that can be drawn, of the most tiles with
// the longest numbers, some 100 KB. What the parser keeps and does for a file grows with the file,
// for each name, attribute and level of nesting; at this size none costs much time or memory.
constexpr std::size_t largestMapFile = 256 << 10;
// A side of the largest picture that is read, so of the largest tile, margin or spacing.
constexpr int largestTileSide = 4096;
// Tiled keeps a tile's flips and turns in the top four bits of its 32-bit tile number.
constexpr std::int64_t largestField = 0xFFFF'FFFF;
constexpr std::int64_t flipBits = 0xF000'0000;
constexpr std::int64_t largestTileNumber = 0x0FFF'FFFF;
// Between a name's namespace, its local part and its prefix, as the parser hands names over. No
// character of XML 1.0 can be mistaken for it.
constexpr char namespaceMark = '\x01';

constexpr const char* oneTileSet = "only one embedded tile set with one picture can be read";
constexpr const char* ownDeclarations = "a DOCTYPE with declarations of its own is not supported";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
// How a map in UTF-32 begins, with a byte-order mark or without. The parser reads no UTF-32; what
// else begins so is not XML.
constexpr std::string_view utf32Starts[] = {
    {"\0\0\xFE\xFF", 4}, {"\xFF\xFE\0\0", 4}, {"\0\0\0<", 4}, {"<\0\0\0", 4}};

// What an element is to the reader, which decides what may stand in it.
enum class Kind {
    Document,
    Ignored,  // Nothing in it changes what is drawn, and nothing in it is looked at.
    Map,
    TileSet,
    Image,
    TileOffset,
    Tile,
    Layer,
    Data,
    Group,
    ObjectGroup,
    Object,
    WangSets,
    WangSet,
};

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
    Kind kind = Kind::Ignored;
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
constexpr Element documentChildren[] = {{"map", Kind::Map}};
constexpr Element mapChildren[] = {
    {"properties"},
    {"editorsettings"},
    {"tileset", Kind::TileSet},
    {"layer", Kind::Layer},
    {"group", Kind::Group},
    {"objectgroup", Kind::ObjectGroup},
    {"imagelayer", Kind::Ignored, "image layers"},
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
    {"image", Kind::Image},
    {"tileoffset", Kind::TileOffset},
    {"grid"},
    {"properties"},
    {"terraintypes"},
    {"wangsets", Kind::WangSets},
    {"transformations"},
    {"tile", Kind::Tile},
};
constexpr Element tileChildren[] = {
    {"properties"}, {"image"}, {"objectgroup"}, {"animation", Kind::Ignored, "animated tiles"}};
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
constexpr Element layerChildren[] = {{"properties"}, {"data", Kind::Data}};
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
constexpr Element groupChildren[] = {{"properties"},
                                     {"layer", Kind::Layer},
                                     {"group", Kind::Group},
                                     {"objectgroup", Kind::ObjectGroup},
                                     {"imagelayer", Kind::Ignored, "image layers"}};
// An object layer that is hidden or empty draws nothing, whatever its attributes say; one that
// shows objects is refused.
constexpr Attribute objectLayerAttributes[] = {
    {"id"},      {"name"},    {"class"},   {"color"},     {"locked"},    {"visible"},
    {"opacity"}, {"offsetx"}, {"offsety"}, {"parallaxx"}, {"parallaxy"}, {"tintcolor"},
    {"x"},       {"y"},       {"width"},   {"height"},    {"draworder"},
};
constexpr Element objectLayerChildren[] = {{"properties"}, {"object", Kind::Object}};
// Tiled checks a terrain's tiles, though the game draws no terrain.
constexpr Element wangSetsChildren[] = {{"wangset", Kind::WangSet}};

// What is checked of an element of each kind: its attributes, unless it has none to check, and
// what may stand in it, unless nothing in it is looked at.
struct Rules {
    std::optional<std::span<const Attribute>> attributes;
    std::optional<std::span<const Element>> children;
    std::string_view name;  // Of the elements of that kind, to name them in a refusal.
};

Rules rulesOf(Kind kind) {
    switch (kind) {
        case Kind::Document: return {std::nullopt, documentChildren, ""};
        case Kind::Map: return {mapAttributes, mapChildren, "map"};
        case Kind::TileSet: return {tileSetAttributes, tileSetChildren, "tileset"};
        case Kind::Image: return {imageAttributes, std::nullopt, "image"};
        case Kind::TileOffset: return {tileOffsetAttributes, std::nullopt, "tileoffset"};
        case Kind::Tile: return {std::nullopt, tileChildren, "tile"};
        case Kind::Layer: return {layerAttributes, layerChildren, "layer"};
        case Kind::Data: return {dataAttributes, std::span<const Element>{}, "data"};
        case Kind::Group: return {groupAttributes, groupChildren, "group"};
        case Kind::ObjectGroup: return {objectLayerAttributes, objectLayerChildren, "objectgroup"};
        case Kind::WangSets: return {std::nullopt, wangSetsChildren, "wangsets"};
        case Kind::Object:
        case Kind::WangSet:
        case Kind::Ignored: break;
    }
    return {};
}

// How a layer writes its tile numbers: as decimal text, or in base64, compressed or not.
struct LayerFormat {
    std::string_view encoding;
    std::string_view compression;
    Packing packing;
};
constexpr LayerFormat layerFormats[] = {
    {"csv", "", Packing::Csv},
    {"base64", "", Packing::Plain},
    {"base64", "zlib", Packing::Deflate},
    {"base64", "gzip", Packing::Deflate},
    {"base64", "zstd", Packing::Zstd},
};

// The parser's verdicts, in the game's words. Those that a map cannot bring about keep the
// parser's.
constexpr std::pair<XML_Error, std::string_view> xmlFaults[] = {
    {XML_ERROR_NO_MEMORY, "out of memory"},
    {XML_ERROR_SYNTAX, "markup out of place"},
    {XML_ERROR_NO_ELEMENTS, "the file ends before its elements do"},
    {XML_ERROR_INVALID_TOKEN, "a character or markup that XML does not allow here"},
    {XML_ERROR_UNCLOSED_TOKEN, "markup that is not closed"},
    {XML_ERROR_PARTIAL_CHAR, "a character cut short"},
    {XML_ERROR_TAG_MISMATCH, "an end tag that is not that of the open element"},
    {XML_ERROR_DUPLICATE_ATTRIBUTE, "an attribute given twice on one element"},
    {XML_ERROR_JUNK_AFTER_DOC_ELEMENT,
     "more than comments and processing instructions after the map's element"},
    {XML_ERROR_UNDEFINED_ENTITY, "a reference to an entity that XML does not know"},
    {XML_ERROR_BAD_CHAR_REF, "a reference to a character that XML does not allow"},
    {XML_ERROR_MISPLACED_XML_PI, "an XML declaration that is not at the very start"},
    {XML_ERROR_UNKNOWN_ENCODING, "an encoding that cannot be read"},
    {XML_ERROR_INCORRECT_ENCODING, "bytes that are not in the encoding that the file names"},
    {XML_ERROR_UNCLOSED_CDATA_SECTION, "a CDATA section that is not closed"},
    {XML_ERROR_UNBOUND_PREFIX, "a namespace prefix that is not declared"},
    {XML_ERROR_UNDECLARING_PREFIX, "a namespace prefix declared empty"},
    {XML_ERROR_XML_DECL, "an XML declaration that is not well-formed"},
    {XML_ERROR_RESERVED_PREFIX_XML, "the prefix \"xml\" bound otherwise than XML binds it"},
    {XML_ERROR_RESERVED_PREFIX_XMLNS, "the prefix \"xmlns\" declared"},
    {XML_ERROR_RESERVED_NAMESPACE_URI, "a namespace that XML reserves bound to another prefix"},
    {XML_ERROR_AMPLIFICATION_LIMIT_BREACH, "entities that expand too far"},
};

std::string_view inWords(XML_Error fault) {
    const auto known =
        std::ranges::find(xmlFaults, fault, &std::pair<XML_Error, std::string_view>::first);
    return known != std::end(xmlFaults) ? known->second : XML_ErrorString(fault);
}

// As Tiled reads numbers, a sign of plus may lead.
std::string_view withoutPlus(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    return text;
}

// A whole number in decimal amid blanks. One too long for any integer stands as the largest or the
// least, which no range holds.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    text = withoutPlus(text);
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
    text = withoutPlus(text);
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || stop != end || error != std::errc()) return std::nullopt;
    return number;
}

std::string by(std::int64_t across, std::int64_t down) {
    return std::to_string(across) + " by " + std::to_string(down);
}

std::string unusable(std::string_view attribute) {
    return "missing or unusable \"" + std::string(attribute) + '"';
}

// A name as the parser hands it over: "namespace, local part, prefix" where it is in a namespace.
struct Name {
    explicit Name(std::string_view full) {
        const std::size_t first = full.find(namespaceMark);
        if (first == std::string_view::npos) {
            local = full;
            return;
        }
        const std::string_view rest = full.substr(first + 1);
        const std::size_t second = rest.find(namespaceMark);
        local = rest.substr(0, second);
        if (second != std::string_view::npos) prefix = rest.substr(second + 1);
    }

    /// As the file writes it.
    std::string written() const {
        return prefix.empty() ? std::string(local) : std::string(prefix) + ':' + std::string(local);
    }
    /// Cut and escaped, to stand in a refusal.
    std::string shownTag() const { return '<' + shown(written()) + '>'; }

    std::string_view local;
    std::string_view prefix;
};

// An element's attributes, as the parser hands them over: name, value, name, value and a null.
class Attributes {
public:
    explicit Attributes(const XML_Char** list) : list_(list) {}

    /// Tiled looks an attribute up by the name that the file writes, so one in a namespace is never
    /// one that it reads.
    std::optional<std::string_view> find(std::string_view name) const {
        for (const XML_Char** at = list_; *at; at += 2) {
            if (name == *at) return at[1];
        }
        return std::nullopt;
    }
    std::string_view operator[](std::string_view name) const { return find(name).value_or(""); }

    template <typename Visit>
    void each(Visit visit) const {
        for (const XML_Char** at = list_; *at; at += 2) visit(std::string_view(*at), at[1]);
    }

private:
    const XML_Char** list_;
};

class TmxReader {
public:
    TmxReader(Assets& assets, const std::string& file)
        : assets_(assets),
          file_(file),
          parser_(XML_ParserCreateNS(nullptr, namespaceMark), XML_ParserFree) {}

    TileMapData read() {
        const std::string text = assets_.readText(file_, largestMapFile);
        require(text.size() <= largestMapFile, "too large: " + std::to_string(text.size()) +
                                                   " bytes; at most " +
                                                   std::to_string(largestMapFile));
        start_ = std::string_view(text).substr(0, 4);
        for (const std::string_view utf32 : utf32Starts) {
            if (start_ == utf32) fail(unreadable("UTF-32"));
        }
        XML_Parser parser = parser_.get();
        require(parser != nullptr, "out of memory");
        // No DTD and no external entity is ever read: the parser reads none unless given a way to.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, guarded<&TmxReader::start, const XML_Char*, const XML_Char**>,
                              guarded<&TmxReader::end, const XML_Char*>);
        XML_SetCharacterDataHandler(parser, guarded<&TmxReader::characters, const XML_Char*, int>);
        XML_SetCommentHandler(parser, guarded<&TmxReader::comment, const XML_Char*>);
        XML_SetProcessingInstructionHandler(
            parser, guarded<&TmxReader::instruction, const XML_Char*, const XML_Char*>);
        XML_SetCdataSectionHandler(parser, guarded<&TmxReader::startCdata>,
                                   guarded<&TmxReader::endRun>);
        XML_SetDoctypeDeclHandler(
            parser,
            guarded<&TmxReader::doctype, const XML_Char*, const XML_Char*, const XML_Char*, int>,
            guarded<&TmxReader::endDoctype>);
        XML_SetUnknownEncodingHandler(parser, unknownEncoding, this);
        XML_SetSkippedEntityHandler(parser,
                                    guarded<&TmxReader::skippedEntity, const XML_Char*, int>);
        XML_SetXmlDeclHandler(
            parser, guarded<&TmxReader::declaration, const XML_Char*, const XML_Char*, int>);
        XML_SetDefaultHandler(parser, guarded<&TmxReader::markup, const XML_Char*, int>);

        const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()),
                                      XML_TRUE) == XML_STATUS_OK;
        if (failure_) std::rethrow_exception(failure_);
        if (!parsed) {
            const XML_Error fault = XML_GetErrorCode(parser);
            if (fault == XML_ERROR_UNKNOWN_ENCODING) fail(unreadable(quoted(encodingName_)));
            fail("not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                 ", column " + std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " +
                 (inSubset_ ? "a DOCTYPE's internal subset that is never closed"
                            : std::string(inWords(fault))));
        }
        return std::move(map_);
    }

private:
    struct Open {
        Kind kind;
        bool shown = true;  ///< Neither it nor a layer or group around it is hidden.
    };

    // Calls a handler from the parser, whose C frames no exception may cross: what the handler
    // throws stops the parser, and is thrown again once it has returned.
    // Teaches the parser an encoding that Tiled reads, or leaves it unknown. The reader owns what
    // it teaches, which outlives the parser, so the parser is given nothing to release.
    static int XMLCALL unknownEncoding(void* reader, const XML_Char* name, XML_Encoding* info) {
        auto& self = *static_cast<TmxReader*>(reader);
        try {
            self.encodingName_ = name;
            self.encoding_ = TaughtEncoding::named(name);
        } catch (...) {
            self.failure_ = std::current_exception();
            return XML_STATUS_ERROR;
        }
        if (!self.encoding_) return XML_STATUS_ERROR;
        std::ranges::copy(self.encoding_->firstBytes(), info->map);
        info->data = self.encoding_.get();
        info->convert = convert;
        info->release = nullptr;
        return XML_STATUS_OK;
    }
    static int XMLCALL convert(void* encoding, const char* bytes) {
        return TaughtEncoding::convert(encoding, bytes);
    }

    static std::string unreadable(const std::string& encoding) {
        return "the encoding " + encoding + " cannot be read; the map can be saved in UTF-8";
    }

    template <auto handler, typename... Arguments>
    static void XMLCALL guarded(void* reader, Arguments... arguments) {
        auto& self = *static_cast<TmxReader*>(reader);
        if (self.failure_) return;
        try {
            (self.*handler)(arguments...);
        } catch (...) {
            self.failure_ = std::current_exception();
            XML_StopParser(self.parser_.get(), XML_FALSE);
        }
    }

    void start(const XML_Char* fullName, const XML_Char** list) {
        ++depth_;
        const Open parent = open_.empty() ? Open{Kind::Document} : open_.back();
        if (parent.kind == Kind::Object) return checkPoints(fullName, Attributes(list));
        if (parent.kind == Kind::WangSet) return checkWang(fullName, Attributes(list));
        const Rules rules = rulesOf(parent.kind);
        if (!rules.children) return;  // Within an element that is not looked at.

        const Name name(fullName);
        if (parent.kind == Kind::Document) {
            require(name.local == "map",
                    "not a tile map: it holds " + name.shownTag() + ", not <map>");
        }
        // Tiled knows an element by its local name, whatever its namespace.
        const auto rule = std::ranges::find(*rules.children, name.local, &Element::name);
        if (parent.kind == Kind::Data) fail("a layer's data holds " + name.shownTag());
        require(rule != rules.children->end(),
                name.shownTag() + " in <" + std::string(rules.name) + "> is not supported");
        require(rule->feature.empty(), std::string(rule->feature) + " are not supported");

        const Attributes attributes(list);
        if (namesDtd_) requireNoSkippedEntity();
        Open element{rule->kind, parent.shown};
        if (const auto checked = rulesOf(element.kind).attributes) {
            checkAttributes(attributes, *checked, rule->name);
        }
        switch (element.kind) {
            case Kind::Map: startMap(attributes); break;
            case Kind::TileSet: startTileSet(attributes); break;
            case Kind::Image: startImage(attributes); break;
            case Kind::Layer:
            case Kind::Group:
            case Kind::ObjectGroup:
                element.shown = parent.shown && isShown(attributes);
                startLayer(element.kind, attributes, element.shown);
                break;
            case Kind::Data: startData(attributes); break;
            case Kind::Object: require(!parent.shown, "objects are not supported"); break;
            case Kind::Tile: checkTileId(attributes); break;
            case Kind::WangSet: wangColours_ = 0; break;
            default: break;
        }
        open_.push_back(element);
    }

    void end(const XML_Char* /*name*/) {
        --depth_;
        if (open_.size() != depth_ + 1) return;  // Within an element that is not looked at.
        const Kind kind = open_.back().kind;
        open_.pop_back();
        switch (kind) {
            case Kind::Map: require(layers_ > 0, "the tile map has no layer"); break;
            case Kind::TileSet: endTileSet(); break;
            case Kind::Layer: require(layerRead_, "a layer has no <data>"); break;
            case Kind::Data: endData(); break;
            default: break;
        }
    }

    void startMap(const Attributes& map) {
        require(map["orientation"] == "orthogonal", "only orthogonal tile maps can be read");
        // Tiled takes what is not a number for finite.
        require(wholeNumber(map["infinite"]).value_or(0) == 0,
                "infinite tile maps are not supported");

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
    }

    void startTileSet(const Attributes& node) {
        // Tiled cannot find the tiles of a layer that comes before its tile set.
        require(layers_ == 0, "the tile set comes after a layer");
        require(!tileSetSeen_, oneTileSet);
        tileSetSeen_ = true;
        TileSet& set = map_.tileSet;
        require(size(node, "tilewidth") == map_.tileWidth &&
                    size(node, "tileheight") == map_.tileHeight,
                "only tiles of the map's own tile size can be read");
        set.margin = gap(node, "margin");
        set.spacing = gap(node, "spacing");
        set.firstTile = size(node, "firstgid");
        // Older maps leave both out, and Tiled counts them in the picture.
        if (node.find("columns")) set.columns = size(node, "columns");
        if (node.find("tilecount")) set.count = size(node, "tilecount");
    }

    void startImage(const Attributes& image) {
        TileSet& set = map_.tileSet;
        require(set.picture.empty(), oneTileSet);
        set.picture = image["source"];
        require(!set.picture.empty(), oneTileSet);
    }

    // Tiled cuts the picture into as many tiles as fit, margin and spacing between, whatever the
    // file says; so the tile set must say the same.
    void endTileSet() {
        TileSet& set = map_.tileSet;
        require(!set.picture.empty(), oneTileSet);
        const Size pictureSize = sizeOf(set.picture);
        const auto held = [&](float side, int tile) {
            return (static_cast<std::int64_t>(side) - set.margin + set.spacing) /
                   (tile + set.spacing);
        };
        const std::int64_t columns = held(pictureSize.width, map_.tileWidth);
        const std::int64_t rows = held(pictureSize.height, map_.tileHeight);
        if (columns <= 0 || rows <= 0)
            fail(quoted(set.picture) + " holds no tile of the map's tile size");
        const std::int64_t tiles = columns * rows;
        if (set.columns == 0) set.columns = static_cast<int>(columns);
        if (set.count == 0) set.count = static_cast<int>(tiles);
        if (columns != set.columns) {
            fail(quoted(set.picture) + " holds " + std::to_string(columns) +
                 " columns of tiles, where the tile set says " + std::to_string(set.columns));
        }
        if (set.count > tiles)
            fail("the tile set has more tiles than " + quoted(set.picture) + " holds");
        const std::int64_t lastTile = std::int64_t{set.firstTile} + set.count - 1;
        require(lastTile <= largestTileNumber, "tile numbers up to " + std::to_string(lastTile) +
                                                   " do not fit; at most " +
                                                   std::to_string(largestTileNumber));
        tileSetRead_ = true;
    }

    // The picture's size, or a refusal that names the map and the picture as the map names it.
    Size sizeOf(const std::string& picture) const {
        try {
            return assets_.pictureSize(picture);
        } catch (const AssetError& error) {
            std::string_view cause = error.what();
            const std::string path = shownPath(assets_.pathOf(picture)) + ": ";
            if (cause.starts_with(path)) cause.remove_prefix(path.size());
            fail("its picture " + quoted(picture) + " cannot be read: " + shown(cause, 200));
        }
    }

    // Every layer counts towards the most, and a tile layer's tiles towards the most tiles, before
    // any of them is read.
    void startLayer(Kind kind, const Attributes& layer, bool shown) {
        require(++layerCount_ <= mostLayers,
                "too many layers: more than " + std::to_string(mostLayers));
        if (kind != Kind::Layer) return;
        require(tileSetRead_, oneTileSet);
        const std::int64_t tiles = ++layers_ * expectedTiles();
        require(tiles <= mostTiles, "too large: " + std::to_string(tiles) +
                                        " tiles in all layers; at most " +
                                        std::to_string(mostTiles));
        // Tiled takes a layer without its size for one of no tiles, and its numbers for corrupt.
        for (const auto& [side, count] :
             {std::pair{"width", map_.columns}, {"height", map_.rows}}) {
            require(wholeNumber(layer[side]) == count, "a layer's size is not the map's");
        }
        layer_ = {std::string(layer["name"]), shown, {}};
        layerRead_ = false;
    }

    void startData(const Attributes& data) {
        require(!layerRead_ && !decoder_, "a layer has more than one <data>");
        const std::string_view encoding = data["encoding"];
        const std::string_view compression = data["compression"];
        require(!encoding.empty(), "layers of <tile> elements are not supported");
        const auto format = std::ranges::find_if(layerFormats, [&](const LayerFormat& known) {
            return known.encoding == encoding && known.compression == compression;
        });
        require(format != std::end(layerFormats),
                "layers in " + quoted(encoding) +
                    (compression.empty() ? "" : " with " + quoted(compression)) +
                    " are not supported");
        // The sizes are bounded, so this is small; a layer that runs on is stopped at once.
        layer_.tiles.reserve(expectedTiles());
        // A decoder that cannot start, short of memory, refuses the map as damaged data does.
        decoded([&] {
            decoder_ = std::make_unique<LayerDecoder>(format->packing, expectedTiles(),
                                                      [this](std::int64_t tile) { addTile(tile); });
        });
        runs_ = 0;
        inRun_ = false;
    }

    // Tiled takes a layer with no text at all, not even in CDATA, for one of no tiles.
    void endData() {
        endRun();
        if (runs_ == 0)
            layer_.tiles.assign(static_cast<std::size_t>(expectedTiles()), 0);
        else
            decoded([this] { decoder_->finish(); });
        decoder_.reset();
        layerRead_ = true;
        map_.layers.push_back(std::move(layer_));
    }

    // Tiled reads each run of text between comments as the whole layer, and CDATA as a run, even
    // where it is blank or empty.
    void characters(const XML_Char* text, int length) {
        if (!inLayerData()) return;
        const std::string_view piece(text, static_cast<std::size_t>(length));
        if (!inRun_ && piece.find_first_not_of(blanks) != std::string_view::npos) startRun();
        decoded([&] { decoder_->add(piece); });
    }

    void startCdata() {
        endRun();
        if (inLayerData()) startRun();
    }

    void startRun() {
        require(runs_ == 0,
                "a layer's tile numbers are split by a comment or CDATA; Tiled reads each part as "
                "the whole layer, the last one drawn");
        inRun_ = true;
    }

    bool inLayerData() const { return decoder_ && open_.size() == depth_; }

    void endRun() {
        if (inRun_) ++runs_;
        inRun_ = false;
    }
    void comment(const XML_Char* /*text*/) { endRun(); }
    void instruction(const XML_Char* /*target*/, const XML_Char* /*data*/) { endRun(); }

    // A DOCTYPE that only names its DTD changes nothing, since no DTD is read. One that declares
    // anything itself is refused before its declarations are read: Tiled would apply them.
    // Declarations are never applied: what the subset holds is only looked at as the parser goes
    // past it, and refused where the DOCTYPE ends, before the map begins.
    void doctype(const XML_Char* /*name*/, const XML_Char* system, const XML_Char* /*identifier*/,
                 int internalSubset) {
        inSubset_ = internalSubset != 0;
        namesDtd_ = system != nullptr;
    }
    void endDoctype() {
        inSubset_ = false;
        require(!declares_, ownDeclarations);
    }

    // Where a DOCTYPE names a DTD, the parser takes a reference to an entity that none declares
    // for one to an entity that the DTD may declare, and leaves it out; Tiled keeps it in an
    // attribute as written. No entity is declared anywhere that is read.
    void skippedEntity(const XML_Char* name, int parameter) {
        if (parameter) {
            declares_ = true;
            return;
        }
        failForEntity(name);
    }

    // In an attribute the parser leaves such a reference out unsaid, so the start tag is looked at
    // as written. The parser has found it well-formed: there, "&" begins a reference.
    void requireNoSkippedEntity() {
        tag_.clear();
        takingTag_ = true;
        XML_DefaultCurrent(parser_.get());
        takingTag_ = false;
        for (std::size_t at = tag_.find('&'); at != std::string::npos;
             at = tag_.find('&', at + 1)) {
            const std::string_view name =
                std::string_view(tag_).substr(at + 1, tag_.find(';', at) - at - 1);
            const bool known = name.starts_with('#') || name == "amp" || name == "lt" ||
                               name == "gt" || name == "quot" || name == "apos";
            if (!known) failForEntity(name);
        }
    }

    // What the parser hands over that no other handler takes, of which only a start tag is kept.
    // In an internal subset, blanks, comments and processing instructions declare nothing.
    void markup(const XML_Char* text, int length) {
        const std::string_view piece(text, static_cast<std::size_t>(length));
        if (takingTag_) tag_.append(piece);
        const std::string_view kept = trimmed(piece);
        if (inSubset_ && !kept.empty() && kept != "]") declares_ = true;
    }

    [[noreturn]] void failForEntity(std::string_view name) const {
        fail("an entity that nothing declares: &" + shown(name) + ';');
    }

    // Tiled reads a map from its first bytes and again from its declaration, so the two must
    // agree where it would take them otherwise.
    void declaration(const XML_Char* version, const XML_Char* encoding, int /*standalone*/) {
        require(version == nullptr || version == std::string_view("1.0"),
                "only XML 1.0 can be read");
        if (encoding == nullptr) return;
        const std::string_view named(encoding);
        if (start_.starts_with(utf8Mark) && !namesUtf8(named) && !sameLetters(named, "UTF-8")) {
            fail("a UTF-8 byte-order mark on a map that says it is in " + quoted(named) +
                 ", which Tiled does not read");
        }
        if (start_.starts_with(std::string_view("\0<", 2)) && sameLetters(named, "UTF-16")) {
            fail(
                "UTF-16 without a byte-order mark, which Tiled reads as little-endian, in "
                "big-endian order; \"UTF-16BE\" would be read");
        }
    }

    static bool sameLetters(std::string_view text, std::string_view upper) {
        return std::ranges::equal(text, upper, [](char a, char b) {
            return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
        });
    }

    // Tiled refuses a tile set that numbers a tile below zero.
    void checkTileId(const Attributes& tile) const {
        const auto id = wholeNumber(tile["id"]);
        require(!id || *id >= 0, "a tile of the tile set has the number " + quoted(tile["id"]));
    }

    // Tiled refuses a polygon or polyline whose points are not pairs of numbers.
    void checkPoints(const XML_Char* fullName, const Attributes& shape) const {
        const Name name(fullName);
        if (name.local != "polygon" && name.local != "polyline") return;
        const std::string_view points = shape["points"];
        for (std::size_t at = points.find_first_not_of(blanks); at != std::string_view::npos;) {
            const std::size_t end = std::min(points.find_first_of(blanks, at), points.size());
            const std::string_view point = points.substr(at, end - at);
            const std::size_t comma = point.find(',');
            const bool pair = comma != std::string_view::npos &&
                              decimalNumber(point.substr(0, comma)) &&
                              decimalNumber(point.substr(comma + 1));
            require(pair, "a " + std::string(name.local) + " has the point " + quoted(point));
            at = points.find_first_not_of(blanks, end);
        }
    }

    // Tiled refuses a terrain's tile that names colours the terrain does not have, or not eight of
    // them. An older map gives them as one number in hexadecimal.
    void checkWang(const XML_Char* fullName, const Attributes& wang) {
        const Name name(fullName);
        if (name.local == "wangcolor") ++wangColours_;
        if (name.local != "wangtile") return;
        const std::string_view id = wang["wangid"];
        if (id.starts_with("0x")) return;
        int colours = 0;
        bool known = true;
        for (std::size_t at = 0; at <= id.size(); ++colours) {
            const std::size_t end = std::min(id.find(',', at), id.size());
            const auto colour = wholeNumber(id.substr(at, end - at));
            known = known && colour && *colour >= 0 && *colour <= wangColours_;
            at = end + 1;
        }
        require(known && colours == 8, "a terrain's tile has the colours " + quoted(id));
    }

    template <typename Step>
    void decoded(Step step) const {
        try {
            step();
        } catch (const LayerError& error) {
            fail(error.what());
        }
    }

    void addTile(std::int64_t tile) {
        if (tile < 0 || tile > largestField) fail("a tile number is out of range");
        if ((tile & flipBits) != 0) fail("flipped tiles are not supported");
        if (!isTile(tile)) fail("a tile number is out of range");
        layer_.tiles.push_back(static_cast<int>(tile));
    }

    std::int64_t expectedTiles() const { return std::int64_t{map_.columns} * map_.rows; }

    bool isTile(std::int64_t tile) const {
        const TileSet& set = map_.tileSet;
        return tile == 0 || (tile >= set.firstTile && tile - set.firstTile < set.count);
    }

    // As Tiled reads it: hidden by a number that is zero, shown by anything else.
    static bool isShown(const Attributes& node) {
        const auto visible = node.find("visible");
        return !visible || wholeNumber(*visible).value_or(1) != 0;
    }

    // Refuses what Tiled would draw and the reader cannot, unless it is left at its neutral value.
    void checkAttributes(const Attributes& attributes, std::span<const Attribute> known,
                         std::string_view element) const {
        attributes.each([&](std::string_view name, std::string_view value) {
            const auto rule = std::ranges::find(known, name, &Attribute::name);
            require(rule != known.end(), quoted(Name(name).written()) + " on <" +
                                             std::string(element) + "> is not supported");
            if (rule->feature.empty()) return;
            if (rule->neutral) {
                const auto number = decimalNumber(value);
                require(number.has_value(), unusable(name));
                if (*number == *rule->neutral) return;
            }
            fail(std::string(rule->feature) + " is not supported");
        });
    }

    // A positive whole number that an int holds.
    int size(const Attributes& node, std::string_view attribute) const {
        const auto number = wholeNumber(node[attribute]);
        require(number && *number > 0 && *number <= INT_MAX, unusable(attribute));
        return static_cast<int>(*number);
    }

    // Pixels that may be none, and are none unless the attribute is given.
    int gap(const Attributes& node, std::string_view attribute) const {
        const auto given = node.find(attribute);
        if (!given) return 0;
        const auto number = wholeNumber(*given);
        require(number && *number >= 0 && *number <= largestTileSide, unusable(attribute));
        return static_cast<int>(*number);
    }

    // Worded only when it fails.
    template <typename Cause>
    void require(bool condition, const Cause& cause) const {
        if (!condition) fail(cause);
    }

    [[noreturn]] void fail(const std::string& cause) const {
        throw AssetError(assets_.pathOf(file_), cause);
    }

    Assets& assets_;
    const std::string& file_;
    std::unique_ptr<TaughtEncoding> encoding_;  ///< Before the parser, which uses it to the end.
    std::string encodingName_;  ///< As the map names it, where the parser does not know it.
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_;
    std::string_view start_;  ///< The map's first bytes.
    std::exception_ptr failure_;
    std::vector<Open> open_;  ///< The elements that are looked at, from the map in.
    std::size_t depth_ = 0;   ///< Of all open elements.
    bool namesDtd_ = false;
    bool inSubset_ = false;  ///< Within a DOCTYPE's internal subset.
    bool declares_ = false;  ///< The subset declares something.
    std::string tag_;        ///< The start tag as written, where it is looked at.
    bool takingTag_ = false;

    TileMapData map_;
    bool tileSetSeen_ = false;
    bool tileSetRead_ = false;
    int layerCount_ = 0;  ///< Of every kind.
    int layers_ = 0;      ///< Tile layers.
    TileLayerData layer_;
    bool layerRead_ = false;
    std::unique_ptr<LayerDecoder> decoder_;
    int runs_ = 0;         ///< Of text in the layer's data, that ended.
    int wangColours_ = 0;  ///< In the terrain being read.
    bool inRun_ = false;
};

}  // namespace

TileMapData readTmx(Assets& assets, const std::string& file) {
    return TmxReader(assets, file).read();
}

}  // namespace wordsearch
