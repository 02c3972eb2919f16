// A layer's data decoded as the parser hands it over, in pieces of any size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#define ZLIB_CONST
#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

#include "engine/layer_data.h"

namespace wordsearch {
namespace {

// Six tiles at four bytes each make 24 bytes, or 32 base64 digits with no padding, so a single
// digit more or less is enough to spoil a plain layer.
constexpr std::int64_t layerTiles = 6;

// The numbers of the text, fed whole when `piece` is 0, else that many bytes at a time.
std::vector<std::int64_t> decoded(Packing packing, std::string_view text, std::size_t piece = 0,
                                  std::int64_t layer = layerTiles) {
    // Declared before the decoder, whose callback appends to it by reference for as long as the
    // decoder lives.
    std::vector<std::int64_t> tiles;
    LayerDecoder decoder(packing, layer, [&](std::int64_t tile) { tiles.push_back(tile); });
    // An empty text leaves `piece` at 0, which does no harm: the loop below never runs, and the
    // decoder hears only `finish()`. The empty Deflate case among the refusals takes this path.
    if (piece == 0) piece = text.size();
    // `substr` shortens the last piece to what is left. Small pieces cut through numbers, base64
    // groups and the bytes of one UTF-8 character, so the decoder has to carry its state from one
    // `add` to the next.
    for (std::size_t at = 0; at < text.size(); at += piece) decoder.add(text.substr(at, piece));
    // Some faults can be told only here, such as a layer of 5 tiles or a comma with nothing after
    // it. A `LayerError` from either call passes to the caller, and the tiles gathered so far are
    // dropped.
    decoder.finish();
    return tiles;
}

TEST(LayerData, EachFormatIsDecodedAlikeInPiecesOfAnySize) {
    // Each text holds the same six numbers, so one expectation serves all formats. In the packed
    // ones a tile is four bytes, lowest first: `AQAAAAIAAAABAAAA` is 01 00 00 00, 02 00 00 00, 01
    // 00 00 00, or 1, 2, 1.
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
        // Pieces of 3 fall out of step with base64's groups of four digits, so the cut comes at a
        // different place in each of several groups; 0 hands the text over whole.
        for (const std::size_t piece : {0, 1, 3}) {
            EXPECT_THAT(decoded(packing, text, piece), testing::ElementsAre(1, 2, 1, 2, 2, 0))
                << text << " in pieces of " << piece;
        }
    }
}

// Takes three bytes at a time as 24 bits and writes them as four digits of 6 bits, padding a short
// last group with `=`. An empty input gives an empty text.
std::string base64(std::string_view bytes) {
    constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t held = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t bits = 0;
        for (std::size_t byte = 0; byte < 3; ++byte) {
            // Bytes past the end count as zero, so that those present keep their place at the top
            // of the 24 bits.
            const auto value = byte < held ? static_cast<unsigned char>(bytes[at + byte]) : 0U;
            bits = bits << 8U | value;
        }
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // A group of n bytes needs n + 1 digits. The single byte 0x01 becomes the bits
            // 0x010000, whose first two digits are 0 and 16: `AQ==`.
            text += digit <= held ? digits[bits >> (18 - 6 * digit) & 0x3FU] : '=';
        }
    }
    return text;
}

// zlib's stream, or gzip's as `windowBits` says, as Tiled writes it: the whole layer at once.
std::string deflated(std::string_view bytes, int windowBits) {
    // Zeroed so that zlib finds no allocator set and uses its own.
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // Asked once the stream is set up, since the bound depends on its settings and wrapper. With
    // this much room a single `deflate` call can finish the stream, as the check for
    // `Z_STREAM_END` demands.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cut to the bytes written. Zeros left after the stream would make the decoder refuse it, as
    // it does the case below with three zero bytes past the end.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Packs into a buffer of the largest size the result can need, then cuts it to the size returned;
// 3 is the compression level.
std::string zstdPacked(std::string_view bytes) {
    std::string packed(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size =
        ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    packed.resize(size);
    return packed;
}

// A layer is unpacked 4 KiB at a time, 1024 tiles: its end may come just as a piece fills, or
// just before or after.
TEST(LayerData, ACompressedLayerIsReadWhateverItsLength) {
    // Window bits of 15 give zlib's wrapper; 31 is 15 + 16, where the 16 asks for gzip's. Both go
    // in as `Packing::Deflate`, so the decoder has to tell them apart by their data.
    const struct {
        const char* name;
        Packing packing;
        std::string (*pack)(std::string_view bytes);
    } formats[] = {
        {"zlib", Packing::Deflate, [](std::string_view bytes) { return deflated(bytes, 15); }},
        {"gzip", Packing::Deflate, [](std::string_view bytes) { return deflated(bytes, 31); }},
        {"zstd", Packing::Zstd, zstdPacked},
    };
    for (const std::int64_t pieces : {1, 2, 4}) {
        for (const std::int64_t more : {-1, 0, 1}) {
            // Gives 1023, 1024 and 1025 tiles, then the same around 2048 and 4096.
            const std::int64_t layer = pieces * 1024 + more;
            std::vector<std::int64_t> tiles;
            std::string bytes;
            for (std::int64_t at = 0; at < layer; ++at) {
                // Values run from 0 to 4. The `at / 13` shifts the pattern every 13 tiles, so that
                // it repeats after 65 tiles rather than 5, and a tile lost or doubled at the edge
                // of a piece shows.
                tiles.push_back((at * 7 + at / 13) % 5);
                // A value below 5 fits the lowest byte; the three zeros after it complete the
                // tile's four.
                bytes += static_cast<char>(tiles.back());
                bytes += std::string(3, '\0');
            }
            for (const auto& [name, packing, pack] : formats) {
                const std::string text = base64(pack(bytes));
                for (const std::size_t piece : {0, 1000}) {
                    const std::string what = std::string(name) + ", " + std::to_string(layer) +
                                             " tiles in pieces of " + std::to_string(piece);
                    // Caught here so that the other lengths and formats still run, and the failure
                    // says which combination was refused.
                    try {
                        EXPECT_EQ(decoded(packing, text, piece, layer), tiles) << what;
                    } catch (const LayerError& error) {
                        ADD_FAILURE() << what << ": " << error.what();
                    }
                }
            }
        }
    }
}

// Refused alike whether the text comes whole or a byte at a time; a layer that runs on is stopped
// at its size, however far it would unpack.
TEST(LayerData, DataThatIsNotALayerOfItsSizeIsRefusedWithTheCause) {
    // Where a text has more than one fault, its cause settles which is reported: `1,2,1,2,2,0,`
    // has its full six tiles and is refused for the comma. Eight tiles are reported as "more than
    // 6", not as 8, because decoding stops at the seventh.
    const struct {
        Packing packing;
        std::string_view text;
        // Need only be part of the message, so a case can leave out details that follow, such as
        // the compression library's own words.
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
            // The matcher calls the lambda itself. A text that decodes without complaint fails,
            // and so does one that throws some other type.
            EXPECT_THAT([&] { decoded(refused.packing, refused.text, piece); },
                        testing::ThrowsMessage<LayerError>(testing::HasSubstr(refused.cause)))
                << refused.text << " in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace wordsearch
