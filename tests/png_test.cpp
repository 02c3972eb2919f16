// Judging and decoding pictures: what the check at start refuses, the painter refuses too, and
// what both let through looks as Cairo has always shown it.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "platform/paint/asset_file.h"
#include "platform/paint/png_reader.h"
#include "platform/paint/shipped_files.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

namespace fs = std::filesystem;

// Eight bytes, none of them zero, so the view built from the literal has the full length. chunksOf
// steps over them and fileOf puts them back.
constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";

// Where a header's fields stand in its data.
constexpr std::size_t bitDepthAt = 8;
// These offsets count from the start of the IHDR chunk's data, whose bytes 0 to 7 hold width and
// height, not from the start of the file.
constexpr std::size_t colourTypeAt = 9;
constexpr std::size_t compressionAt = 10;
constexpr std::size_t filterAt = 11;
constexpr std::size_t interlaceAt = 12;

// Length and checksum are not kept, because frame works both out again from the data. A test can
// therefore change the data without leaving either of them stale.
struct Chunk {
    std::string type;
    std::string data;
};
using Chunks = std::vector<Chunk>;

// Reads only the first four bytes, so callers may pass all that is left of a file. The cast keeps
// a byte of 0x80 or more from being sign-extended over the bytes already read. 00 00 01 90 gives
// 400.
std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t number = 0;
    for (const char byte : bytes.substr(0, 4))
        number = number << 8U | static_cast<std::uint8_t>(byte);
    return number;
}

// The inverse of the overload above: the shifts are 24, 16, 8 and 0, so the highest byte comes
// first.
std::string bigEndian(std::uint32_t number) {
    std::string bytes(4, '\0');
    for (int byte = 0; byte < 4; ++byte)
        bytes[byte] = static_cast<char>(number >> (24 - 8 * byte) & 0xFFU);
    return bytes;
}

// A sound PNG file's chunks, which the tests spoil one way at a time.
Chunks chunksOf(std::string_view png) {
    Chunks chunks;
    // A chunk is four bytes of length, four of type, the data and four of checksum, hence 12 +
    // length: an IHDR with 13 bytes of data takes 25. The checksum is skipped unread, and the
    // lengths are taken at their word, so only a sound file may come in here.
    for (png.remove_prefix(signature.size()); !png.empty();) {
        const std::uint32_t length = bigEndian(png);
        chunks.push_back({std::string(png.substr(4, 4)), std::string(png.substr(8, length))});
        png.remove_prefix(12 + length);
    }
    return chunks;
}

// The checksum covers type and data but not the length, so those two are joined first to give
// crc32 one run of bytes.
std::string frame(const std::string& type, std::string_view data) {
    const std::string typeAndData = type + std::string(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(typeAndData.data());
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typeAndData +
           bigEndian(crc32(0, bytes, static_cast<uInt>(typeAndData.size())));
}

// The file again, every checksum right, so that only the intended damage is in it.
std::string fileOf(const Chunks& chunks) {
    std::string png(signature);
    for (const auto& [type, data] : chunks) png += frame(type, data);
    return png;
}

std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Gives the first chunk of the type, which must exist, since the end iterator would be
// dereferenced otherwise. The reference stops being valid, or names another chunk, once chunks are
// inserted or erased before it.
Chunk& find(Chunks& chunks, std::string_view type) {
    return *std::ranges::find(chunks, type, &Chunk::type);
}

// The same search for callers that insert or erase, which need a position.
Chunks::iterator at(Chunks& chunks, std::string_view type) {
    return std::ranges::find(chunks, type, &Chunk::type);
}

// The seed is fixed, so every run gives the same bytes and a failure can be repeated. A shorter
// result is also the start of a longer one, which matters where two pieces of noise should differ.
std::string noise(std::size_t size) {
    std::minstd_rand random(1);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A kind of picture that the game's art does not use, which libpng writes of noise.
struct Kind {
    const char* what;
    int colourType;
    int bitDepth;
    int interlace = PNG_INTERLACE_NONE;
    bool transparency = false;  ///< A tRNS chunk: a transparent colour, or the palette's alphas.
};

// Called by libpng for each piece of output. The pointer it hands back is the string that written
// passed to png_set_write_fn.
void appendTo(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Returns the whole file as bytes. Noise serves as pixels for the palette kinds too, because the
// palette gets a colour for each index the bit depth can express: 16 at 4 bits, 256 at 8.
std::string written(const Kind& kind, int width, int height) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, appendTo, nullptr);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colourType, kind.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const bool paletted = kind.colourType == PNG_COLOR_TYPE_PALETTE;
    const int colourCount = 1 << kind.bitDepth;
    const std::string colours = noise(std::size_t{3} * colourCount);
    // Skipping seven bytes keeps the alphas from repeating the first bytes of the colours, as both
    // come from the same seed.
    const std::string alphas = noise(colourCount + 7).substr(7);
    if (paletted) {
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(colours.data()), colourCount);
    }
    // The fields are index, red, green, blue and grey. A grey of 1 fits even a depth of 2 bits.
    // Palette pictures use the alphas instead.
    png_color_16 transparent{0, 0x12, 0x34, 0x56, 1};
    if (kind.transparency) {
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(alphas.data()),
                     paletted ? colourCount : 1, &transparent);
    }
    // Palette and transparency must be set by now, as this writes the chunks that precede the
    // pixels.
    png_write_info(png, info);
    // Rows are packed and rounded up to whole bytes: 37 pixels at 2 bits are 74 bits, so 10 bytes.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::string pixels = noise(rowBytes * height);
    std::vector<png_bytep> rows(height);
    // The rows point into the noise, which must keep its size and place until the image is
    // written. For interlaced kinds, png_write_image takes the same full rows and makes the passes
    // itself.
    for (int y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Matches the whole message, path included, so a refusal for another cause or another file fails
// the test.
auto failsWith(const fs::path& path, const std::string& cause) {
    return testing::ThrowsMessage<AssetError>(testing::StrEq(path.string() + ": " + cause));
}

Size sizeOf(cairo_surface_t* surface) {
    return {static_cast<float>(cairo_image_surface_get_width(surface)),
            static_cast<float>(cairo_image_surface_get_height(surface))};
}

// Rows lie a stride apart, which may be more than the width needs.
const unsigned char* rowOf(cairo_surface_t* surface, int y) {
    return cairo_image_surface_get_data(surface) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
}

// The same format and the same bytes in every row, the byte that RGB24 does not use included.
testing::AssertionResult samePixels(cairo_surface_t* decoded, cairo_surface_t* byCairo) {
    const cairo_format_t format = cairo_image_surface_get_format(decoded);
    if (format != cairo_image_surface_get_format(byCairo)) {
        return testing::AssertionFailure() << "format " << format << ", where Cairo's is "
                                           << cairo_image_surface_get_format(byCairo);
    }
    if (sizeOf(decoded) != sizeOf(byCairo)) return testing::AssertionFailure() << "size differs";
    // Four bytes a pixel, as in ARGB32 and RGB24. Padding between the width and the stride is left
    // out, as its content means nothing.
    const auto rowBytes = static_cast<std::size_t>(cairo_image_surface_get_width(decoded)) * 4;
    for (int y = 0; y < cairo_image_surface_get_height(decoded); ++y) {
        if (std::memcmp(rowOf(decoded, y), rowOf(byCairo, y), rowBytes) != 0) {
            return testing::AssertionFailure() << "row " << y << " differs from Cairo's";
        }
    }
    return testing::AssertionSuccess();
}

// Each test starts with an empty folder of its own and removes it at the end, whether it passed or
// not.
struct PngReader : testing::Test {
    PngReader() { fs::create_directory(folder); }
    ~PngReader() override { fs::remove_all(folder); }

    void write(const fs::path& path, std::string_view bytes) const {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read right after.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }

    // The process id keeps test processes that run at the same time out of each other's files. As
    // a member initializer it is set before the constructor's body creates the folder.
    fs::path folder =
        fs::temp_directory_path() / ("wordsearch-png-test-" + std::to_string(getpid()));
};

TEST_F(PngReader, DecodesEveryPictureAsCairoShowedIt) {
    const fs::path assets = WORDSEARCH_ASSETS;
    std::vector<std::pair<fs::path, std::string>> pictures;
    for (const std::string_view file : shippedFiles()) {
        if (file.ends_with(".png")) pictures.emplace_back(assets / file, file);
    }
    const Kind kinds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey at 2 bits with a transparent grey", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE,
         true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette at 4 bits with alphas", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true},
        {"colour at 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"colour and alpha at 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"colour with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true},
        {"colour and alpha interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7},
        {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_ADAM7},
    };
    for (const Kind& kind : kinds) {
        const fs::path made = folder / (std::string(kind.what) + ".png");
        // Odd sides make the last byte of a row partly used at 2 and 4 bits, and leave the
        // interlacing passes with uneven sizes.
        write(made, written(kind, 37, 23));
        pictures.emplace_back(made, kind.what);
    }

    for (const auto& [path, what] : pictures) {
        const Surface byCairo(cairo_image_surface_create_from_png(path.c_str()));
        // Cairo must accept the picture first, since its size and pixels are the measure for all
        // that follows.
        ASSERT_EQ(cairo_surface_status(byCairo.get()), CAIRO_STATUS_SUCCESS) << what;
        const Size size = sizeOf(byCairo.get());
        EXPECT_EQ(checkPicture(path), size) << what;
        const Surface decoded =
            decodePicture(path, static_cast<int>(size.width), static_cast<int>(size.height));
        EXPECT_TRUE(samePixels(decoded.get(), byCairo.get())) << what;
    }
}

// A spoiling of a file by its chunks, written back with every checksum right.
std::function<void(std::string&)> inChunks(const std::function<void(Chunks&)>& spoil) {
    // The spoiling is captured by value, because the returned function outlives the argument it
    // was made from.
    return [spoil](std::string& png) {
        Chunks chunks = chunksOf(png);
        spoil(chunks);
        png = fileOf(chunks);
    };
}

std::function<void(Chunks&)> sized(std::uint32_t width, std::uint32_t height) {
    return [=](Chunks& chunks) {
        // Only the header's claim changes. The pixel data stays that of the original size.
        find(chunks, "IHDR").data.replace(0, 8, bigEndian(width) + bigEndian(height));
    };
}

// Compressed pixels that are junk, behind the stream's own header.
void junkPixels(Chunks& chunks) {
    std::string& pixels = find(chunks, "IDAT").data;
    // The two bytes kept are the zlib header. The noise then starts with 0x8F, whose lowest three
    // bits are all set: a final block of type 3, which deflate does not define. That is why the
    // expected cause is an invalid block type.
    pixels.replace(2, std::string::npos, noise(pixels.size() - 2));
}

TEST_F(PngReader, ADamagedPictureIsRefusedAtStartAndWhenPainted) {
    const std::string rgba = readFile(fs::path(WORDSEARCH_ASSETS) / "playbutton.png");
    const std::string palette = readFile(fs::path(WORDSEARCH_ASSETS) / "hhh.png");
    const auto header = [](std::size_t field, char value) {
        return inChunks([=](Chunks& chunks) { find(chunks, "IHDR").data[field] = value; });
    };
    // Position and chunk are copied into the function, since it runs after this call has returned.
    const auto insertBefore = [](const char* before, const Chunk& chunk) {
        return inChunks([=](Chunks& chunks) { chunks.insert(at(chunks, before), chunk); });
    };
    const auto damaged = [](const char* what) { return std::string("damaged picture: ") + what; };
    // Each case spoils one of the two sound pictures and names the exact cause that both the check
    // and the painter must give. The pictures are held by reference and must outlive the table.
    const struct {
        const char* what;
        const std::string& picture;
        std::function<void(std::string&)> spoil;
        std::string cause;
    } cases[] = {
        {"pixels compressed into junk", rgba, inChunks(junkPixels),
         damaged("IDAT: invalid block type")},
        {"compressed pixels that stop short", rgba, inChunks([](Chunks& chunks) {
             std::string& pixels = find(chunks, "IDAT").data;
             // The chunk itself stays well formed, with a matching length and checksum. Only the
             // compressed stream inside it has no end.
             pixels.resize(pixels.size() / 2);
         }),
         damaged("Not enough image data")},
        {"pixel data split by another chunk", rgba, inChunks([](Chunks& chunks) {
             const auto pixels = at(chunks, "IDAT");
             const std::string first = pixels->data.substr(0, pixels->data.size() / 2);
             // The first half is cut off here and goes in front as a chunk of its own, with the
             // text between the halves. This comes before the insertion, which makes the iterator
             // invalid. The explicit length of 9 keeps the zero byte inside the text.
             pixels->data.erase(0, first.size());
             chunks.insert(pixels, {{"IDAT", first}, {"tEXt", std::string("Comment\0x", 9)}});
         }),
         damaged("Not enough image data")},
        {"pixel data that goes on after another chunk", rgba, inChunks([](Chunks& chunks) {
             chunks.insert(at(chunks, "IEND"),
                           {{"tEXt", std::string("Comment\0x", 9)}, {"IDAT", "more"}});
         }),
         damaged("IDAT: Too many IDATs found")},
        {"a bit depth of 3", rgba, header(bitDepthAt, 3), damaged("Invalid bit depth in IHDR")},
        {"colour type 5", rgba, header(colourTypeAt, 5), damaged("Invalid color type in IHDR")},
        {"interlace method 2", rgba, header(interlaceAt, 2),
         damaged("Unknown interlace method in IHDR")},
        {"compression method 1", rgba, header(compressionAt, 1),
         damaged("Unknown compression method in IHDR")},
        {"filter method 1", rgba, header(filterAt, 1), damaged("Unknown filter method in IHDR")},
        {"a palette at 16 bits", palette, header(bitDepthAt, 16),
         damaged("Invalid color type/bit depth combination in IHDR")},
        {"a second header", rgba, insertBefore("IDAT", chunksOf(rgba).front()),
         damaged("IHDR: out of place")},
        {"an unknown critical chunk", rgba, insertBefore("IDAT", {"WORD", "search"}),
         damaged("WORD: unhandled critical chunk")},
        {"a palette picture without its palette", palette, inChunks([](Chunks& chunks) {
             chunks.erase(at(chunks, "PLTE"));
             // A palette picture's tRNS needs a PLTE ahead of it, so it goes too and the missing
             // palette is the only damage.
             chunks.erase(at(chunks, "tRNS"));
         }),
         damaged("IDAT: Missing PLTE before IDAT")},
        {"a palette after the pixels", palette, inChunks([](Chunks& chunks) {
             // A copy, not a reference, because erasing the chunk moves the later ones into its
             // place.
             const Chunk colours = find(chunks, "PLTE");
             chunks.erase(at(chunks, "PLTE"));
             chunks.erase(at(chunks, "tRNS"));
             chunks.insert(at(chunks, "IEND"), colours);
         }),
         damaged("IDAT: Missing PLTE before IDAT")},
        {"a palette of a length that is not a multiple of 3", palette,
         inChunks([](Chunks& chunks) { find(chunks, "PLTE").data.pop_back(); }),
         damaged("PLTE: invalid")},
        {"a palette index past the palette", palette, inChunks([](Chunks& chunks) {
             // Three bytes are one colour, so only index 0 remains valid. The alphas are cut as
             // well, as there may not be more of them than colours.
             find(chunks, "PLTE").data.resize(3);
             find(chunks, "tRNS").data.resize(1);
         }),
         damaged("a palette index is past the palette")},
        {"the first index past the palette", palette, inChunks([](Chunks& chunks) {
             // Its pixels use the indexes 0 to 8.
             find(chunks, "PLTE").data.resize(std::size_t{3} * 8);
             // The palette now has entries 0 to 7, so index 8 is the first one past it. The
             // minimum matters because resize would lengthen a shorter list of alphas with zeros.
             std::string& alphas = find(chunks, "tRNS").data;
             alphas.resize(std::min<std::size_t>(alphas.size(), 8));
         }),
         damaged("a palette index is past the palette")},
        {"a header of 20000 by 20000 pixels in a small file", rgba, inChunks(sized(20000, 20000)),
         "too large: 20000 by 20000 pixels; at most 4096 by 4096"},
        {"57 bytes of which a chunk claims 2 GiB", rgba,
         [](std::string& png) {
             // 33 bytes of signature and header, four of length, four of type and 16 of data make
             // 57. 0x7FFFFFFF is the largest length that PNG allows, one byte short of 2 GiB.
             png = png.substr(0, pngHeaderBytes) + bigEndian(0x7FFFFFFF) + "tEXt" + noise(16);
             ASSERT_EQ(png.size(), 57U);
         },
         damaged("tEXt: chunk data is too large")},
        {"pixel data that claims 2 GiB in a small file", rgba,
         [](std::string& png) { png.replace(png.find("IDAT") - 4, 4, bigEndian(0x7FFFFFFF)); },
         damaged("IDAT: chunk data is too large")},
        {"a text chunk larger than a picture needs", rgba,
         insertBefore("IDAT", {"tEXt", std::string("Comment\0", 8) + std::string(2 << 20, 'x')}),
         damaged("tEXt: chunk data is too large")},
    };
    const fs::path path = folder / "picture.png";
    for (const auto& [what, picture, spoil, cause] : cases) {
        // The width stands at byte 16, after eight bytes of signature, four of length and four of
        // type, and the height follows at 20. Both come from the sound picture, so the painter is
        // asked for the right size and refuses most cases for the damage alone.
        const auto width = static_cast<int>(bigEndian(picture.substr(16)));
        const auto height = static_cast<int>(bigEndian(picture.substr(20)));
        std::string spoilt = picture;
        spoil(spoilt);
        write(path, spoilt);
        EXPECT_THAT([&] { checkPicture(path); }, failsWith(path, cause)) << what;
        EXPECT_THAT([&] { decodePicture(path, width, height); }, failsWith(path, cause)) << what;
    }
}

// A side of 4096 is still within the limit, so the refusal has to come from the comparison with
// the wanted size. The cause names that mismatch and not the missing pixel data, which shows that
// the header is judged first.
TEST_F(PngReader, APictureOfAnotherSizeIsRefusedFromItsHeader) {
    std::string png = readFile(fs::path(WORDSEARCH_ASSETS) / "playbutton.png");
    inChunks(sized(largestPictureSide, largestPictureSide))(png);
    const fs::path path = folder / "picture.png";
    write(path, png);
    EXPECT_THAT([&] { decodePicture(path, 400, 106); },
                failsWith(path, "4096 by 4096 pixels, where 400 by 106 belong"));
}

TEST_F(PngReader, TheStartCheckDecodesEachPictureAndEachAMapNamesAtBothDensities) {
    const fs::path assets = folder / "assets";
    Workers workers(2);
    // Works on the copy in the test's folder, never on the real assets.
    const auto spoil = [&](const char* file, const std::function<void(std::string&)>& damage) {
        std::string png = readFile(assets / file);
        damage(png);
        write(assets / file, png);
    };
    // A map's tile picture that is not among the files the game was built with.
    const auto unlisted = [&](bool twice) {
        std::string map = readFile(assets / "ewgame.tmx");
        // Replaces the ten characters of "easy-tiles" and leaves the ending, so the map now names
        // extra.png.
        map.replace(map.find("easy-tiles.png"), 10, "extra");
        write(assets / "ewgame.tmx", map);
        fs::copy(assets / "easy-tiles.png", assets / "extra.png");
        // Without this copy, the picture at two pixels a unit is missing, which is a case of its
        // own below.
        if (twice) fs::copy(assets / "easy-tiles@2x.png", assets / "extra@2x.png");
    };
    // Expected only for the unlisted pictures, which the check reaches through the map. A listed
    // file's message ends with its cause.
    const std::string namedByTheMap = "; named by " + (assets / "ewgame.tmx").string();
    const struct {
        const char* what;
        std::function<void()> damage;
        const char* file;
        std::string cause;
    } cases[] = {
        {"junk pixels at two pixels a unit",
         [&] { spoil("playbutton@2x.png", inChunks(junkPixels)); }, "playbutton@2x.png",
         "damaged picture: IDAT: invalid block type"},
        {"the largest header at two pixels a unit",
         [&] { spoil("playbutton@2x.png", inChunks(sized(4096, 4096))); }, "playbutton@2x.png",
         "is not twice the size of playbutton.png"},
        {"an unlisted tile picture with junk pixels at two pixels a unit",
         [&] {
             // The order matters: the picture has to be copied under its new name before it can be
             // spoilt.
             unlisted(true);
             spoil("extra@2x.png", inChunks(junkPixels));
         },
         "extra@2x.png", "damaged picture: IDAT: invalid block type" + namedByTheMap},
        {"an unlisted tile picture without one at two pixels a unit", [&] { unlisted(false); },
         "extra@2x.png", "No such file or directory" + namedByTheMap},
    };
    for (const auto& [what, damage, file, cause] : cases) {
        // A fresh copy for each case keeps the damage of one from causing the refusal of the next,
        // and fs::copy would throw on an extra.png that already exists.
        fs::remove_all(assets);
        fs::copy(WORDSEARCH_ASSETS, assets);
        damage();
        EXPECT_THAT([&] { checkShippedFiles(assets, workers); }, failsWith(assets / file, cause))
            << what;
    }
    fs::remove_all(assets);
    fs::copy(WORDSEARCH_ASSETS, assets);
    // The counterpart to the cases above: an unlisted picture that is sound at both densities
    // passes, so being unlisted is not itself a cause for refusal.
    unlisted(true);
    EXPECT_NO_THROW(checkShippedFiles(assets, workers)) << "a sound unlisted tile picture";
}

}  // namespace
}  // namespace wordsearch
