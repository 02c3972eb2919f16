// The tile-map reader on its own: what it reads, what it refuses, and the lines it refuses with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/tmx.h"
#include "tests/failing_decoder_start.h"
#include "tests/good_map.h"

namespace wordsearch {
namespace {

// Feeds the tile-map reader maps held as text, mostly goodMap with a piece changed, and checks
// either the data that comes back or the AssetError thrown. FakeAssets stands in for the game's
// folder: its read() stores the text as map.tmx and runs readTmx on it, so one object serves many
// maps in turn. Refusals are matched by the path they begin with and a cause somewhere after it.
// The tests go from layer formats and encodings through tables of refusals to random damage. These
// numbers are goodMap's two rows of three, 1,2,1 and 2,2,0.
const std::vector<int> goodTiles{1, 2, 1, 2, 2, 0};

// Maps as text, whatever their size, and one picture of two tiles side by side.
class FakeAssets : public Assets {
public:
    // The limit goes unused here, so a text that is too large has to be refused by the reader
    // itself.
    std::string readText(const std::string& file, std::size_t /*largest*/) override {
        const auto found = files.find(file);
        if (found == files.end()) throw AssetError(pathOf(file), "No such file or directory");
        return found->second;
    }
    std::string pathOf(const std::string& file) const override { return "/game/" + file; }
    // At 10 by 10 a tile, 20 by 10 is two columns and one row. Any other name fails as a missing
    // file would, which lets a test have a map name a picture that cannot be read.
    Size pictureSize(const std::string& picture) override {
        if (picture == "tiles.png") return {20, 10};
        throw AssetError(pathOf(picture), "No such file or directory");
    }
    PictureHold hold(const std::string& /*picture*/, Need /*need*/) override { return nullptr; }
    // Not an AssetError, so a call would fail the test instead of passing for a refusal.
    float textWidth(const std::string& /*text*/, const Font& /*font*/) override {
        throw std::logic_error("a map measures no text");
    }
    void loadFont(const std::string& /*name*/) override {}

    // Replaces the map of the call before. What readTmx throws goes through to the caller.
    TileMapData read(std::string_view map) {
        files["map.tmx"] = map;
        return readTmx(*this, "map.tmx");
    }

    // Open to the tests, which may add a map under a name of their own and take it away again.
    std::map<std::string, std::string> files;
};

// Matches a callable, not a value: the read has to be wrapped in a lambda, which the matcher calls
// and whose AssetError it catches.
auto failsWith(const std::string& cause) {
    using testing::HasSubstr;
    return testing::ThrowsMessage<AssetError>(
        testing::AllOf(testing::StartsWith("/game/map.tmx: "), HasSubstr(cause)));
}

// Changes the first occurrence only. The text must hold it: otherwise find() gives npos and
// replace() throws std::out_of_range, so a change that no longer fits goodMap cannot pass
// unnoticed.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string changed(text);
    return changed.replace(changed.find(from), from.size(), to);
}

// Whether the line is one that the game writes: UTF-8 without a control character.
bool isOneLine(std::string_view line) {
    // Goes from character to character, not from byte to byte; an empty line passes.
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead < 0x20 || lead == 0x7F) return false;
        // The lead byte tells the length: 0x41 is a character of one byte, 0xC3 starts one of two,
        // 0xE2 one of three and 0xF0 one of four.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // From 0x80 to 0xBF a byte can only continue a character, and 0xC0 and 0xC1 could only
        // start an overlong form.
        if (lead >= 0x80 && lead < 0xC2) return false;
        for (std::size_t next = 1; next < length; ++next) {
            // The bound is checked first, so a character cut off at the end is refused without
            // reading past it. A continuing byte has 10 as its top bits: 0x9F & 0xC0 is 0x80.
            if (at + next >= line.size() || (line[at + next] & 0xC0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

// The layer's numbers alike in each format that Tiled saves, with the blanks that it writes.
TEST(TileMaps, EveryLayerFormatThatTiledSavesIsReadAlike) {
    // The attributes of the data element, and the same six numbers packed as these say.
    constexpr std::string_view packed[][2] = {
        {R"(encoding="base64")", "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAAA"},
        {R"(encoding="base64" compression="zlib")", "eJxjZGBgYAJiRigNwiAAAACQAAk="},
        {R"(encoding="base64" compression="gzip")", "H4sIAAAAAAACA2NkYGBgAmJGKA3CIAAA+NFc6BgAAAA="},
        {R"(encoding="base64" compression="zstd")",
         "KLUv/QRYwQAAAQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAy6mMyQ=="},
    };
    FakeAssets assets;
    // The CSV that goodMap itself holds comes first, as the measure for the others.
    EXPECT_EQ(assets.read(goodMap).layers.at(0).tiles, goodTiles);
    for (const auto& [attributes, numbers] : packed) {
        std::string map(goodMap);
        const std::size_t data = map.find("<data");
        // Takes out the opening tag together with the numbers, since the old encoding must go too;
        // the closing tag stays.
        map.replace(data, map.find("</data>") - data,
                    "<data " + std::string(attributes) + ">\n   " + std::string(numbers) + "\n  ");
        EXPECT_EQ(assets.read(map).layers.at(0).tiles, goodTiles) << attributes;
    }
}

// Short of memory, a layer's decoder may not start: the map is refused with the library's reason.
TEST(TileMaps, ALayerDecoderThatCannotStartRefusesTheMapWithItsLibrarysReason) {
    const struct {
        std::string_view attributes;
        const char* cause;
    } cases[] = {
        {R"(encoding="base64" compression="zlib")", "zlib cannot start: insufficient memory"},
        {R"(encoding="base64" compression="gzip")", "zlib cannot start: insufficient memory"},
        {R"(encoding="base64" compression="zstd")",
         "zstd cannot start: Allocation error : not enough memory"},
    };
    FakeAssets assets;
    for (const auto& [attributes, cause] : cases) {
        // The numbers stay CSV text under the new attributes. That does no harm, as the cause
        // expected is the decoder's failed start, not anything in its input.
        const std::string map = replaced(goodMap, R"(encoding="csv")", attributes);
        // Lives to the end of the round, so the read below runs within its scope.
        const FailingDecoderStart failing;
        EXPECT_THAT([&] { assets.read(map); }, failsWith(cause)) << attributes;
    }
}

// Each case of tests/tiled/xml, which the Tiled check holds against tmxrasterizer, gets the verdict
// that its table gives the game.
TEST(TileMaps, MapsThatAreXmlOrNearlySoGetTheVerdictsOfTheirTable) {
    // The build defines the folder's path.
    const std::filesystem::path folder = WORDSEARCH_XML_CASES;
    std::ifstream table(folder / "verdicts.tsv");
    int cases = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.starts_with('#')) continue;
        std::istringstream fields(line);
        std::string map;
        std::string game;
        std::string tiled;
        std::string words;
        // Four fields parted by tabs: the map's file, the game's verdict, Tiled's verdict and the
        // words of the refusal. Tiled's is read only to get past it, and the last field takes the
        // rest of the line.
        std::getline(fields, map, '\t');
        std::getline(fields, game, '\t');
        std::getline(fields, tiled, '\t');
        std::getline(fields, words);
        FakeAssets assets;
        std::stringstream text;
        // Read as binary, so that the parser gets the file's bytes as they are, line ends and
        // encodings included.
        text << std::ifstream(folder / map, std::ios::binary).rdbuf();
        ++cases;
        if (game == "drawn") {
            EXPECT_EQ(assets.read(text.str()).layers.at(0).tiles, goodTiles) << map;
        } else {
            // A verdict other than these two is a mistake in the table and fails by itself.
            EXPECT_EQ(game, "refused") << map;
            EXPECT_THAT([&] { assets.read(text.str()); }, failsWith(words)) << map;
        }
    }
    // A table that cannot be opened gives no lines and would otherwise pass without a single case.
    EXPECT_GE(cases, 50);
}

// A map in an encoding that the parser does not know itself is read as Tiled reads it, characters
// of one, two and three bytes alike; bytes that are no character of it are not well-formed.
TEST(TileMaps, AMapInAnEncodingThatTiledReadsHasItsCharactersRead) {
    // In the EUC-JP name two bytes make 地, the next two ｶ and the last three 丂. The second byte of
    // a pair may look like ASCII: in Big5's 地 it is 0x61, the letter a, so the names cannot be
    // read byte by byte.
    const struct {
        const char* encoding;
        std::string_view name;  ///< Of the layer, in that encoding.
        const char* read;
    } cases[] = {
        {"windows-1250", "\x8Elu\x9Dou\xE8k\xFD", "Žluťoučký"},
        {"KOI8-R", "\xFA\xC5\xCD\xCC\xD1", "Земля"},
        {"Shift_JIS", "\x92\x6E\x96\xCA\xB6", "地面ｶ"},
        {"EUC-JP", "\xC3\xCF\x8E\xB6\x8F\xB0\xA1", "地ｶ丂"},
        {"GBK", "\xB5\xD8", "地"},
        {"Big5", "\xA6\x61", "地"},
        {"utf_8", "Gr\xC3\xB6\xC3\x9F\xE2\x82\xAC", "Größ€"},
    };
    FakeAssets assets;
    for (const auto& [encoding, name, read] : cases) {
        // An XML declaration is allowed only at the very start of a text, so it goes in front of
        // the map.
        const std::string map = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) +
                                "\"?>" + replaced(goodMap, "Ground", name);
        // Whatever the map's encoding, the name comes out as UTF-8.
        EXPECT_EQ(assets.read(map).layers.at(0).name, read) << encoding;
    }
    // In Shift_JIS 0x81 starts a character of two bytes, and 0x20 cannot be its second. The
    // declaration adds no line break, so the line in the refusal is counted as in goodMap.
    const std::string broken =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + replaced(goodMap, "Ground", "\x81\x20");
    EXPECT_THAT([&] { assets.read(broken); },
                failsWith("not well-formed XML at line 6, column 15"));
}

// What Tiled would draw and the reader cannot is refused with what it is, as is any number that is
// not one; so is a map too large to draw in a frame.
TEST(TileMaps, ABadTileMapIsRefusedWithItsNameAndTheCause) {
    // Must be goodMap's own data element to the letter, or the cases that replace it would change
    // nothing and fail for want of a refusal.
    constexpr std::string_view goodData = "<data encoding=\"csv\">\n1,2,1,\n2,2,0\n</data>";
    const auto data = [](std::string_view attributes, std::string_view text) {
        return "<data " + std::string(attributes) + ">" + std::string(text) + "</data>";
    };
    // Some of the numbers sit just past a limit. Two tiles of 10 with a gap of 1 need 21 pixels,
    // so a picture 20 wide holds one column. Two tiles from 2147483647 on reach 2147483648.
    // 268435457 is 2^28 + 1 and 2147483649 is 2^31 + 1, both with a flag bit set above the largest
    // tile number, 268435455; 4294967297 is 2^32 + 1 and does not fit 32 bits at all.
    const struct {
        // The piece of goodMap to replace, wherever it occurs; when empty, the other text goes in
        // front of the map instead.
        std::string_view good;
        std::string bad;
        // Part of the refusal is enough, so a case need not repeat the whole sentence.
        const char* cause;
        int layers = 1;  ///< Of goodMap's own, before the change.
    } cases[] = {
        {"", "<tiles/>", "not a tile map: it holds <tiles>, not <map>"},
        {"", std::string(256 << 10, ' '), "bytes; at most 262144"},
        {"2,2,0", "2,2,0<!-- the last row -->,1",
         "a layer's tile numbers are split by a comment or CDATA"},
        {"2,2,0", "2,2,<![CDATA[0]]>", "a layer's tile numbers are split by a comment or CDATA"},
        {R"( width="3" height="2"><data)", "><data", "a layer's size is not the map's"},
        {R"(width="3" height="2"><data)", R"(width="2" height="2"><data)",
         "a layer's size is not the map's"},
        {"</layer>", R"(</layer><tileset firstgid="3"/>)", "the tile set comes after a layer"},

        {"orthogonal", "isometric", "only orthogonal tile maps can be read"},
        {R"(infinite="0")", R"(infinite="2")", "infinite tile maps are not supported"},
        {R"(width="3" height="2")", R"(width="3000" height="3000")",
         "too large: 3000 by 3000 tiles; at most 100 by 100"},
        {R"(width="3" height="2")", R"(width="10000" height="10000")",
         "too large: 10000 by 10000 tiles"},
        {R"(tilewidth="10" tileheight="10" infinite)",
         R"(tilewidth="100000" tileheight="10" infinite)",
         "too large: tiles of 100000 by 10; at most 4096 by 4096"},
        {"", "", "the tile map has no layer", 0},
        {"", "", "too many layers: more than 8", 9},
        {"</map>", "<group/><group/><group/><group/><group/><group/><group/><group/></map>",
         "too many layers: more than 8"},
        {R"(<image source="tiles.png"/>)", "", "embedded"},
        {"</tileset>", R"(<image source="tiles.png"/></tileset>)", "embedded"},
        {R"(firstgid="1")", R"(firstgid="1" source="tiles.tsx")",
         "an external tile set is not supported"},
        {R"(columns="2")", R"(columns="0")", "columns"},
        {R"(columns="2")", R"(columns="1")",
         R"("tiles.png" holds 2 columns of tiles, where the tile set says 1)"},
        {R"(columns="2")", R"(columns="2" spacing="1")",
         R"("tiles.png" holds 1 columns of tiles, where the tile set says 2)"},
        {R"(columns="2")", R"(columns="2" margin="11")",
         R"("tiles.png" holds no tile of the map's tile size)"},
        {R"(columns="2")", R"(columns="2" margin="abc")", R"(unusable "margin")"},
        {R"(columns="2")", R"(columns="2" spacing="0.9")", R"(unusable "spacing")"},
        {R"(tilecount="2")", R"(tilecount="4")", "more tiles than"},
        {R"(tilecount="2")", R"(tilecount="2147483647")", "more tiles than"},
        {R"(firstgid="1")", R"(firstgid="2147483647")",
         "tile numbers up to 2147483648 do not fit; at most 268435455"},
        {R"(<image)", R"(<tileoffset x="0" y="4"/><image)", "a tile offset is not supported"},
        {R"(tiles.png")", R"(tiles.png" trans="ff00ff")", "a transparent colour is not supported"},
        {"</tileset>", R"(<tile id="0"><animation/></tile></tileset>)",
         "animated tiles are not supported"},
        {"<map ", R"(<map backgroundcolor="#ff0000" )", "a background colour is not supported"},
        {"<layer ", R"(<layer opacity="0.5" )", "layer opacity is not supported"},
        {"<layer ", R"(<layer opacity="full" )", R"(unusable "opacity")"},
        {"<layer ", R"(<layer offsety="-3" )", "a layer offset is not supported"},
        {"<layer ", R"(<layer tintcolor="#ff0000" )", "a tint colour is not supported"},
        {"<layer ", R"(<layer mode="multiply" )", R"("mode" on <layer> is not supported)"},
        {"<layer ", R"(<layer xmlns:a="urn:a" a:width="3" )",
         R"("a:width" on <layer> is not supported)"},
        {"</map>", R"(<group opacity="0.5"/></map>)", "layer opacity is not supported"},
        {"</map>", R"(<group visible="0"><imagelayer/></group></map>)",
         "image layers are not supported"},
        {"</map>", "<group><tileset/></group></map>", "<tileset> in <group> is not supported"},
        {"</map>", R"(<group><objectgroup><object id="1"/></objectgroup></group></map>)",
         "objects are not supported"},
        {"</map>", "<banana/></map>", "<banana> in <map> is not supported"},
        {"2,2,0", "2,2,<tile gid='1'/>0", "a layer's data holds <tile>"},
        {"</data>", R"(</data><data encoding="csv">1,1,1,1,1,1</data>)",
         "a layer has more than one <data>"},
        {goodData, "", "a layer has no <data>"},
        {goodData, data(R"(encoding="base64" compression="lz4")", "AQAA"),
         R"(layers in "base64" with "lz4" are not supported)"},
        {goodData, "<data><tile gid=\"1\"/></data>", "layers of <tile> elements are not supported"},

        // The numbers, whatever their format, as the layer's own decoding hands them over.
        {"2,2,0", "2,2", "wrong tile count: 5 in a layer of 6"},
        {"2,2,0", "2,2,3", "out of range"},
        {"2,2,0", "2,2,2147483649", "flipped tiles are not supported"},
        {"2,2,0", "2,2,268435457", "flipped tiles are not supported"},
        {"2,2,0", "2,2,4294967297", "out of range"},
        {"2,2,0", "2,2,99999999999999999999", "out of range"},
        {goodData, data(R"(encoding="base64" compression="zlib")", "eJxjZGBgYAJiRigNZTcAAAEUAIo="),
         "flipped tiles are not supported"},
        {goodData, data(R"(encoding="base64")", "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAA*"),
         R"(a layer's data is not base64: it holds "*")"},
    };
    FakeAssets assets;
    for (const auto& [good, bad, cause, layers] : cases) {
        std::string text(goodMap);
        const std::size_t start = text.find("<layer");
        // Reaches up to the map's closing tag, so the blanks after the layer are copied with it.
        const std::string layer = text.substr(start, text.find("</map>") - start);
        text.erase(start, layer.size());
        // None gives a map without a layer, and nine pass the limit of eight; the other cases put
        // back the one taken out.
        for (int count = 0; count < layers; ++count) text.insert(start, layer);
        // The 262144 blanks alone just fill the limit, and the map after them passes it.
        if (good.empty()) text.insert(0, bad);
        // In the map and in each of its layers.
        for (std::size_t at = good.empty() ? std::string::npos : text.find(good);
             at != std::string::npos; at = text.find(good, at + bad.size())) {
            // The search goes on behind the new text, which may hold the old: "<layer " becomes
            // "<layer opacity=...", and a search from the same place would find it again without
            // end.
            text.replace(at, good.size(), bad);
        }
        EXPECT_THAT([&] { assets.read(text); }, failsWith(cause)) << bad;
    }

    // Refused at the layer that passes the most tiles, before it is read.
    std::string zeros = "0";
    // One 0 and 9999 more make 10000, the most that all layers may hold together, so one such
    // layer is still within the limit.
    for (int tile = 1; tile < 100 * 100; ++tile) zeros += ",0";
    const std::string_view sizes = R"(width="3" height="2")";
    const std::string_view larger = R"(width="100" height="100")";
    const std::size_t start = goodMap.find("<layer");
    const std::string_view smallLayer = goodMap.substr(start, goodMap.find("</map>") - start);
    const std::string layer = replaced(replaced(smallLayer, "1,2,1,\n2,2,0", zeros), sizes, larger);
    // The layers are exchanged first, already with the larger size. The first small size left is
    // then the map's own, the one that replaced() changes. Two layers of 100 by 100 make the 20000
    // tiles of the refusal, though neither is too large by itself.
    const std::string large = replaced(replaced(goodMap, smallLayer, layer + layer), sizes, larger);
    EXPECT_THAT([&] { assets.read(large); },
                failsWith("too large: 20000 tiles in all layers; at most 10000"));
}

// Older maps leave out how many tiles their tile set has, and in how many columns: Tiled counts
// As Tiled reads "visible": hidden by a number that is zero, however written, shown by any other
// number or by what is not a number.
TEST(TileMaps, ALayerIsHiddenOnlyByANumberThatIsZero) {
    FakeAssets assets;
    // Only whole numbers count as numbers here: "+0" and "00" hide the layer, while "0.0" leaves
    // it shown.
    for (const auto& [visible, shown] : {std::pair{"0", false},
                                         {"+0", false},
                                         {"00", false},
                                         {"1", true},
                                         {"2", true},
                                         {"-1", true},
                                         {"0.0", true},
                                         {"false", true},
                                         {"", true}}) {
        const std::string map =
            replaced(goodMap, "<layer ", "<layer visible=\"" + std::string(visible) + "\" ");
        EXPECT_EQ(assets.read(map).layers.at(0).visible, shown) << visible;
    }
}

// them in the picture, and so does the reader.
TEST(TileMaps, ATileSetThatDoesNotCountItsTilesHasThoseOfItsPicture) {
    FakeAssets assets;
    // Both counts go at once, with a spacing of none in their place. The picture then gives 20 /
    // 10 = 2 columns and 10 / 10 = 1 row, so two tiles.
    const TileMapData map =
        assets.read(replaced(goodMap, R"(tilecount="2" columns="2")", R"(spacing="0")"));
    EXPECT_EQ(map.tileSet.columns, 2);
    EXPECT_EQ(map.tileSet.count, 2);
    EXPECT_EQ(map.layers.at(0).tiles, goodTiles);
}

// Whatever a map holds, its refusal is one line of the game's that names it, and quotes the map
// only in part, escaped, in whole characters; a picture that it names and that cannot be read is
// refused as the map's.
TEST(TileMaps, EveryRefusalIsOneLineThatNamesTheMap) {
    // Far longer than a refusal may be, yet short enough that the map stays under its limit of
    // 262144 bytes and is refused for the name, not for its size.
    const std::string longName(100'000, 'b');
    // Each is a whole map. The line break in the first is written as a character reference, which
    // the parser turns into a real one; a plain line break in an attribute would reach the reader
    // as a blank. Put out as it is, it would start a second line that seems to speak of another
    // map.
    const struct {
        std::string bad;
        const char* cause;
    } cases[] = {
        {replaced(goodMap, "tiles.png", "x.png&#10;/game/other.tmx: is damaged"),
         R"(its picture "x.png\n/game/other.tmx: is damaged" cannot be read: No such file)"},
        {replaced(goodMap, "</map>", "<" + longName + "/></map>"),
         "<bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...> in <map> is not supported"},
        {replaced(goodMap, "<map ", "<map " + longName + "=\"1\" "),
         R"("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..." on <map> is not supported)"},
        {replaced(goodMap, R"(encoding="csv">)", R"(encoding="base64">é)"),
         R"(a layer's data is not base64: it holds "é")"},
        {replaced(goodMap, "2,2,0", "2,2,0\u009B2J&#9;\\"),
         R"("0\u009B2J\t\\" is not a tile number)"},
        {replaced(goodMap, "2,2,0", "2,2,0" + std::string(1000, 'x')),
         R"("0xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..." is not a tile number)"},
        // Nothing that breaks the line, turns it around or shows nothing goes out as it is.
        {replaced(
             goodMap, "tiles.png",
             "a\u2028b\u2029c\u202Ad\u202Ee\u2066f\u2069g\u200Bh\u200Fi\u2060j\uFEFFk\U000E0041"
             ".png"),
         R"(its picture "a\u2028b\u2029c\u202Ad\u202Ee\u2066f\u2069g\u200Bh\u200Fi\u2060j\uFEFFk\U000E0041.png")"},
    };
    FakeAssets assets;
    for (const auto& refused : cases) {
        EXPECT_THAT([&] { assets.read(refused.bad); }, failsWith(refused.cause)) << refused.cause;
        // Read once more for the message itself, as the matcher sees only its start and a part of
        // it. Should nothing be thrown here, the expectation above has failed already.
        try {
            assets.read(refused.bad);
        } catch (const AssetError& error) {
            EXPECT_TRUE(isOneLine(error.what())) << error.what();
            // Counted in bytes, path included, so a name of 100000 letters has to be cut short.
            EXPECT_LT(std::string_view(error.what()).size(), 200U) << error.what();
        }
    }

    // The map's own name is escaped as a quote is, whether the map or its file is refused.
    const std::string name = "new\nline\t\x1B\xFF\u202E.tmx";
    const std::string shownName = R"(/game/new\nline\t\u001B\xFF\u202E.tmx: )";
    // Stored by hand, since read() knows only map.tmx.
    assets.files[name] = "<tiles/>";
    EXPECT_THAT([&] { readTmx(assets, name); },
                testing::ThrowsMessage<AssetError>(
                    testing::StrEq(shownName + "not a tile map: it holds <tiles>, not <map>")));
    // Without its file the same name fails in readText() instead, and has to be shown in the same
    // way.
    assets.files.erase(name);
    EXPECT_THAT([&] { readTmx(assets, name); }, testing::ThrowsMessage<AssetError>(testing::StrEq(
                                                    shownName + "No such file or directory")));
}

TEST(TileMaps, AMutatedTileMapIsEitherRefusedWithOneLineOrRead) {
    // The digits 0 to 5 stand twice, so that 16 of the 28 characters are digits and many edits
    // still leave something like a number.
    constexpr std::string_view alphabet = "0123456789012345-,\"<>/ x&;#!";
    // A fixed seed, so each run tries the same maps and a failure can be repeated.
    std::mt19937 random(1);
    int read = 0;
    FakeAssets assets;
    for (int round = 0; round < 5000; ++round) {
        std::string map(goodMap);
        // One to three edits, each taking out at most one character and putting in up to two of a
        // kind. An edit may do neither, so some maps stay as they were.
        for (auto edits = 1 + random() % 3; edits > 0; --edits) {
            const std::size_t place = random() % map.size();
            const std::size_t cut = random() % 2;
            const std::size_t added = random() % 3;
            map.replace(place, cut, added, alphabet[random() % alphabet.size()]);
        }
        // Only an AssetError counts as a refusal; anything else thrown ends the test as a failure.
        try {
            const TileMapData tiles = assets.read(map);
            ++read;
            for (const TileLayerData& layer : tiles.layers) {
                // Multiplied in 64 bits, so that a damaged size cannot overflow the product and
                // match by chance.
                ASSERT_EQ(std::ssize(layer.tiles), std::int64_t{tiles.columns} * tiles.rows);
            }
        } catch (const AssetError& error) {
            ASSERT_THAT(error.what(), testing::StartsWith("/game/map.tmx: ")) << map;
            ASSERT_TRUE(isOneLine(error.what())) << error.what();
        }
    }
    // Were every map refused, the check on the layers would never have run.
    EXPECT_GT(read, 0);
    RecordProperty("read", read);
}

}  // namespace
}  // namespace wordsearch
