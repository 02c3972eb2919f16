// A layer's data decoded as the parser hands it over, in pieces of any size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/layer_data.h"

namespace wordsearch {
namespace {

constexpr std::int64_t layerTiles = 6;

// The numbers of the text, fed whole when `piece` is 0, else that many bytes at a time.
std::vector<std::int64_t> decoded(Packing packing, std::string_view text, std::size_t piece = 0) {
    std::vector<std::int64_t> tiles;
    LayerDecoder decoder(packing, layerTiles, [&](std::int64_t tile) { tiles.push_back(tile); });
    if (piece == 0) piece = text.size();
    for (std::size_t at = 0; at < text.size(); at += piece) decoder.add(text.substr(at, piece));
    decoder.finish();
    return tiles;
}

TEST(LayerData, EachFormatIsDecodedAlikeInPiecesOfAnySize) {
    const struct {
        Packing packing;
        std::string_view text;
    } layers[] = {
        {Packing::Csv, "\n1,2, 1,\n2,2,0\n"},
        // Spaces beyond ASCII's around a number, as Tiled trims them: no-break, em, ideographic.
        {Packing::Csv, "1,\u00A02,1\u3000,\u2003\u00A02,2,0\u2029"},
        {Packing::Plain, "\n   AQAAAAIAAAABAAAA\n   AgAAAAIAAAAAAAAA\n  "},
        {Packing::Deflate, "eJxjZGBgYAJiRigNwiAAAACQAAk="},
        {Packing::Deflate, "eJxjZGBgYAJiRigNwiAAAACQAAk"},  // Without its padding.
        {Packing::Deflate, "H4sIAAAAAAACA2NkYGBgAmJGKA3CIAAA+NFc6BgAAAA="},
        // As zstd's own tool writes a frame: one that asks for a window of 2 MiB.
        {Packing::Zstd, "KLUv/QRYwQAAAQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAy6mMyQ=="},
    };
    for (const auto& [packing, text] : layers) {
        for (const std::size_t piece : {0, 1, 3}) {
            EXPECT_THAT(decoded(packing, text, piece), testing::ElementsAre(1, 2, 1, 2, 2, 0))
                << text << " in pieces of " << piece;
        }
    }
}

// Refused alike whether the text comes whole or a byte at a time; a layer that runs on is stopped
// at its size, however far it would unpack.
TEST(LayerData, DataThatIsNotALayerOfItsSizeIsRefusedWithTheCause) {
    const struct {
        Packing packing;
        std::string_view text;
        const char* cause;
    } cases[] = {
        {Packing::Csv, "1,2,1,2,2", "wrong tile count: 5 in a layer of 6"},
        {Packing::Csv, "1,2,1,2,2,0,1,1", "wrong tile count: more than 6 in a layer of 6"},
        {Packing::Csv, "1,2,1,2,2,0,", "a layer's tile numbers end with a comma"},
        {Packing::Csv, "1,2,,2,2,0", "an empty field is not a tile number"},
        {Packing::Csv, "1,2,1,2,2\n0", "\"2\\n0\" is not a tile number"},
        {Packing::Csv, "1,2,1,2,2,x", "\"x\" is not a tile number"},
        {Packing::Csv, "1,2,1,2,2,-1", "\"-1\" is not a tile number"},
        {Packing::Csv, "1,2,1,2,2,1.0", "\"1.0\" is not a tile number"},
        {Packing::Csv, "1,2,1,2,2,1\u00A00", "is not a tile number"},
        {Packing::Plain, "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAA", "a layer's base64 ends part way"},
        {Packing::Plain, "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAAA=", "a layer's base64 ends part way"},
        {Packing::Plain, "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAAQAAAA==",
         "wrong tile count: more than 6 in a layer of 6"},
        {Packing::Plain, "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAA=A", "a layer's data is not base64"},
        {Packing::Deflate, "eJxjZGBgYAJiRigNwgAAbAAJ", "wrong tile count: 5 in a layer of 6"},
        {Packing::Deflate,
         "eJxjZGBgYAJiRigNwgwMAAB+AAk=", "a layer's data ends within a tile number"},
        // 64 KiB of nothing from zlib, a megabyte from zstd.
        {Packing::Deflate,
         "eNrtwQEBAAAAgJD+r+4ICgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
         "AAAAAAAAAAAAAAAAAAAAAGoADwAB",
         "wrong tile count: more than 6 in a layer of 6"},
        {Packing::Zstd, "KLUv/QRoTAAACAABAPz/ORACAgAQAAIAEAACABAAAgAQAAIAEAACABAAAwAQAPE+FuE=",
         "wrong tile count: more than 6 in a layer of 6"},
        {Packing::Deflate, "eJxjZGBgYAJiRigNwiAAAACQ", "a layer's compressed data is damaged"},
        {Packing::Deflate,
         "eJxjZGBgYAJiRigNwiAAAACQAAkAAAA=", "a layer's compressed data is damaged"},
        {Packing::Deflate, "AQAAAAIAAAABAAAAAgAAAAIAAAAAAAAA",
         "a layer's compressed data is damaged: incorrect header check"},
        {Packing::Deflate, "", "a layer's compressed data is damaged"},
        {Packing::Zstd, "KLUv/QRYwQAAAQAAAAIAAAABAAAAAgAAAAIAAAAAAAAAy6mMyA==",
         "a layer's compressed data is damaged: Restored data doesn't match checksum"},
        {Packing::Zstd, "KLUv/QRYwQAAAQAAAAIAAAABAAAAAgAAAAIAAAAA",
         "a layer's compressed data is damaged"},
    };
    for (const auto& refused : cases) {
        for (const std::size_t piece : {0, 1}) {
            EXPECT_THAT([&] { decoded(refused.packing, refused.text, piece); },
                        testing::ThrowsMessage<LayerError>(testing::HasSubstr(refused.cause)))
                << refused.text << " in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace wordsearch
