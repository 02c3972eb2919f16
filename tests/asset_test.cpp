// Reading the game's files: what becomes of one that is not what its name promises.
#include "platform/paint/asset_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/tmx.h"
#include "platform/paint/asset_folder.h"
#include "platform/paint/cairo_handles.h"
#include "tests/game_test.h"

namespace wordsearch {
namespace {

namespace fs = std::filesystem;

// Where a PNG file keeps its header's type, width, height and checksum.
constexpr std::size_t headerTypeAt = 12;
constexpr std::size_t widthAt = 16;
constexpr std::size_t heightAt = 20;
// The header's data takes 13 bytes from 16, so the checksum fills 29 to 32 and the next chunk
// begins at 33.
constexpr std::size_t headerChecksumAt = 29;

// Overwrites four bytes, the highest first: 5000 is 0x1388, so they become 00 00 13 88. The string
// must already reach four bytes past `at`, as the index is not checked.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t number) {
    for (int byte = 0; byte < 4; ++byte) {
        bytes[at + byte] = static_cast<char>(number >> (24 - 8 * byte) & 0xFFU);
    }
}

// The picture with another width and height in its header, and the header's checksum made right.
std::string resized(std::string png, std::uint32_t width, std::uint32_t height) {
    putBigEndian(png, widthAt, width);
    putBigEndian(png, heightAt, height);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + headerTypeAt);
    // Comes after both sides are written, since it covers them: 29 - 12 = 17 bytes, the type and
    // the data without the length. With the old checksum the picture would be refused for a CRC
    // error, and the cases about its size would never reach their own cause.
    putBigEndian(png, headerChecksumAt, crc32(0, typeAndData, headerChecksumAt - headerTypeAt));
    return png;
}

// A chunk as a PNG file holds it: its length, type, data and checksum.
std::string chunk(const std::string& type, std::string_view data) {
    std::string bytes(4, '\0');
    putBigEndian(bytes, 0, static_cast<std::uint32_t>(data.size()));
    // The four spaces keep room for the checksum, which is written over them last. For "teXt" with
    // "word search" the chunk is 4 + 4 + 11 + 4 = 23 bytes, and the checksum covers the 15 between
    // the length and itself.
    bytes += type + std::string(data) + "    ";
    const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + 4);
    putBigEndian(bytes, bytes.size() - 4, crc32(0, typeAndData, bytes.size() - 8));
    return bytes;
}

// Turns over the lowest bit, so the byte is sure to differ. It works on a copy, which leaves the
// caller's good picture whole for the next case.
std::string flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    return bytes;
}

// Compares the whole message, so a missing folder in the path or a word more in the cause fails
// the test.
auto failsWith(const fs::path& path, const std::string& cause) {
    return testing::ThrowsMessage<AssetError>(testing::StrEq(path.string() + ": " + cause));
}

// Gives each test an empty folder and removes it afterwards with whatever the test left in it.
struct AssetFile : testing::Test {
    AssetFile() { fs::create_directory(folder); }
    ~AssetFile() override { fs::remove_all(folder); }

    // A picture of noise as Cairo writes it: every byte as in a real PNG file, and most of them in
    // the image data.
    std::string png(int width, int height) const {
        const fs::path made = folder / "made.png";
        const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        unsigned char* pixels = cairo_image_surface_get_data(surface.get());
        // The seed is fixed, so a given size yields the same pixels on every run.
        std::minstd_rand noise(1);
        const int stride = cairo_image_surface_get_stride(surface.get());
        std::generate_n(pixels, stride * height,
                        [&] { return static_cast<unsigned char>(noise()); });
        // The pixels were written directly into memory, and Cairo must be told so before it reads
        // the surface again.
        cairo_surface_mark_dirty(surface.get());
        cairo_surface_write_to_png(surface.get(), made.c_str());
        std::ifstream stream(made, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(stream), {}};
        fs::remove(made);
        return bytes;
    }

    void write(const fs::path& path, std::string_view bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything reads it. The length comes from the view, so zero bytes are written too.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path folder =
        fs::temp_directory_path() / ("wordsearch-asset-test-" + std::to_string(getpid()));
};

TEST_F(AssetFile, IsReadWholeUpToItsLimitAndNoFurther) {
    const fs::path file = folder / "ten.txt";
    // The length is given because the text holds a zero byte: without it the view would end after
    // "zero", at 4 bytes instead of 10.
    write(file, std::string_view("zero\0five\n", 10));
    EXPECT_EQ(readAssetFile(file, 10), std::string_view("zero\0five\n", 10));
    EXPECT_THAT([&] { readAssetFile(file, 9); }, failsWith(file, "too large: 10 bytes; at most 9"));

    // The kernel's own files say they are empty, and give more when read, as a file that grows
    // while it is read does.
    const fs::path growing = "/proc/self/maps";
    // If the reported size were not 0, the next check could pass on that size alone and would say
    // nothing of the limit kept while reading.
    ASSERT_EQ(fs::file_size(growing), 0U);
    EXPECT_THAT([&] { readAssetFile(growing, 16); },
                failsWith(growing, "too large: more than 16 bytes"));
}

// Refused as soon as it is seen to pass the reader's limit, not read whole first.
TEST_F(AssetFile, AMapPastItsLimitIsRefusedUnread) {
    const fs::path map = folder / "map.tmx";
    write(map, "");
    // Lengthens the empty file without writing its contents. The message expected below names the
    // limit for maps, 256 << 10 = 262144 bytes.
    fs::resize_file(map, largestAssetFile + 1);
    AssetFolder assets(folder);
    EXPECT_THAT([&] { readTmx(assets, "map.tmx"); },
                failsWith(map, "too large: " + std::to_string(largestAssetFile + 1) +
                                   " bytes; at most " + std::to_string(256 << 10)));
}

TEST_F(AssetFile, APictureThatCannotBeUsedIsRefusedWithItsFullPathAndTheCause) {
    // The damaged cases start from this picture. Byte 20 + 3 = 23 ends its height, so the flip
    // there makes 4 into 5 under the old checksum. "IDAT" plus 6 is the third byte of the image
    // data, past the four of the type. The case without image data joins the first 33 bytes,
    // signature and header, to the last 12, which are the empty IEND chunk.
    const std::string good = png(6, 4);
    const auto writes = [this](const std::string& bytes) {
        // Copies the bytes, since the strings built in the table are gone by the time the loop
        // calls this.
        return [this, bytes](const fs::path& path) { write(path, bytes); };
    };
    // Each case makes something at the path it is given and names the cause that checkPicture must
    // report. readPictureSize must report the same, unless the damage lies past the header.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string cause;
        bool pastTheHeader = false;  ///< Damage that the header alone does not show.
    } cases[] = {
        {"missing", [](const fs::path&) {}, "No such file or directory"},
        {"empty", writes(""), "not a PNG file"},
        {"text", writes("This is long enough for a header, but no picture."), "not a PNG file"},
        {"cut in half", writes(good.substr(0, good.size() / 2)), "damaged picture: cut short",
         true},
        {"a byte flipped in the header", writes(flipped(good, heightAt + 3)),
         "damaged picture: IHDR: CRC error"},
        {"a byte flipped in the image data", writes(flipped(good, good.find("IDAT") + 6)),
         "damaged picture: IDAT: CRC error", true},
        {"without image data",
         writes(good.substr(0, headerChecksumAt + 4) + good.substr(good.size() - 12)),
         "damaged picture: IEND: out of place", true},
        {"something after the end", writes(good + '\n'),
         "damaged picture: something follows its end", true},
        {"cut within the header", writes(good.substr(0, headerChecksumAt)),
         "damaged picture: cut short"},
        {"another chunk before the header",
         writes(good.substr(0, headerTypeAt - 4) + chunk("teXt", "word search") +
                good.substr(headerTypeAt - 4)),
         "damaged picture: it does not open with its header"},
        {"no width", writes(resized(good, 0, 4)), "damaged picture: Image width is zero in IHDR"},
        {"Cairo's largest", writes(resized(good, 32767, 32767)),
         "too large: 32767 by 32767 pixels; at most 4096 by 4096"},
        {"wide", writes(png(5000, 10)), "too large: 5000 by 10 pixels; at most 4096 by 4096"},
        {"a byte over the largest file",
         [](const fs::path& path) {
             // Creates the file, which must exist before it can be resized.
             std::ofstream{path};
             fs::resize_file(path, largestAssetFile + 1);
         },
         "too large: " + std::to_string(largestAssetFile + 1) + " bytes; at most " +
             std::to_string(largestAssetFile)},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); },
         "is a folder, not a file"},
        {"a FIFO without a writer",
         [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a link to an endless device",
         [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "is not a regular file"},
    };
    const fs::path picture = folder / "picture.png";
    for (const auto& [what, make, cause, pastTheHeader] : cases) {
        // Clears what the case before left, be it a file, a folder, a FIFO or a link; of a link,
        // only the link itself goes. The missing case needs the path empty, and mkfifo and
        // create_symlink fail where something stands.
        fs::remove_all(picture);
        make(picture);
        EXPECT_THAT([&] { checkPicture(picture); }, failsWith(picture, cause)) << what;
        if (pastTheHeader) {
            // The cases marked so are all made from the 6 by 4 picture with its header untouched.
            EXPECT_EQ(readPictureSize(picture), (Size{6, 4})) << what;
        } else {
            EXPECT_THAT([&] { readPictureSize(picture); }, failsWith(picture, cause)) << what;
        }
    }
}

TEST_F(AssetFile, ASoundPictureGivesItsSizeUpToTheLargestSide) {
    const fs::path picture = folder / "picture.png";
    // Each side is tried at its limit with the other at 1, which shows that the limit itself is
    // allowed both ways while the pictures stay small.
    for (const Size size : {Size{6, 4}, Size{largestPictureSide, 1}, Size{1, largestPictureSide}}) {
        write(picture, png(static_cast<int>(size.width), static_cast<int>(size.height)));
        EXPECT_EQ(checkPicture(picture), size) << size.width << " by " << size.height;
    }
}

TEST(ShippedPictures, AreSoundAndAsLargeAsCairoDecodesThem) {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(WORDSEARCH_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        const Surface decoded(cairo_image_surface_create_from_png(entry.path().c_str()));
        // Cairo reports a failed read through the surface's status, not by a null pointer, so this
        // comes before the sides are asked for.
        ASSERT_EQ(cairo_surface_status(decoded.get()), CAIRO_STATUS_SUCCESS) << entry.path();
        const Size size{static_cast<float>(cairo_image_surface_get_width(decoded.get())),
                        static_cast<float>(cairo_image_surface_get_height(decoded.get()))};
        EXPECT_EQ(checkPicture(entry.path()), size) << entry.path();
        ++pictures;
    }
    // In a folder without a PNG file the loop would check nothing and pass.
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace wordsearch
