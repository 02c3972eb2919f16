#include "platform/paint/png_reader.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "platform/paint/asset_file.h"

namespace wordsearch {
namespace {

using namespace std::string_view_literals;

constexpr auto pngSignature = "\x89PNG\r\n\x1a\n"sv;
// A chunk is its length, its type, its data and the checksum of type and data.
constexpr std::size_t chunkFrame = 12;
constexpr std::size_t headerLength = 13;
static_assert(pngHeaderBytes == pngSignature.size() + chunkFrame + headerLength);

// Far more than any chunk but the pixels needs, and libpng reads the pixels in pieces whatever
// their chunks claim; so a chunk that claims more is damage, refused before memory is taken.
constexpr png_alloc_size_t largestChunk = png_alloc_size_t{1} << 20;
// Cairo's ARGB32 and RGB24 alike.
constexpr int bytesPerPixel = 4;

std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t number = 0;
    for (const char byte : bytes.substr(0, 4)) {
        number = number << 8U | static_cast<std::uint8_t>(byte);
    }
    return number;
}

std::string by(std::uint32_t across, std::uint32_t down) {
    return std::to_string(across) + " by " + std::to_string(down);
}

std::uint32_t checksum(std::string_view bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

AssetError damaged(const std::string& name, std::string_view what) {
    return AssetError(name, "damaged picture: " + std::string(what));
}

// Cairo's premultiplied colour, rounded as Cairo rounds it.
std::uint32_t premultiplied(std::uint32_t colour, std::uint32_t alpha) {
    const std::uint32_t product = colour * alpha + 0x80;
    return (product + (product >> 8U)) >> 8U;
}

// A pixel as Cairo's formats keep it, a native word. An opaque one keeps alpha 0xFF, in the byte
// that RGB24 does not use.
std::uint32_t cairoPixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                         std::uint32_t alpha) {
    if (alpha != 0xFF) {
        red = premultiplied(red, alpha);
        green = premultiplied(green, alpha);
        blue = premultiplied(blue, alpha);
    }
    return alpha << 24U | red << 16U | green << 8U | blue;
}

// Walks the chunks of a PNG file, or just its header, before libpng reads what they hold: a
// file cut short or a byte changed is told as such, and a picture's size is known before its
// pixels take any memory.
Size walkChunks(const std::string& name, std::string_view rest, bool whole) {
    if (!rest.starts_with(pngSignature)) throw AssetError(name, "not a PNG file");
    rest.remove_prefix(pngSignature.size());

    Size size;
    bool imageData = false;
    for (bool first = true;; first = false) {
        if (rest.size() < chunkFrame) throw damaged(name, "cut short");
        const std::uint32_t length = bigEndian(rest);
        if (length > rest.size() - chunkFrame) throw damaged(name, "cut short");
        const std::string_view typeAndData = rest.substr(4, 4 + length);
        if (checksum(typeAndData) != bigEndian(rest.substr(8 + length))) {
            throw damaged(name, "a chunk's checksum is wrong");
        }
        rest.remove_prefix(chunkFrame + length);

        const std::string_view type = typeAndData.substr(0, 4);
        if (first) {
            if (type != "IHDR" || length != headerLength) {
                throw damaged(name, "it does not open with its header");
            }
            const std::uint32_t width = bigEndian(typeAndData.substr(4));
            const std::uint32_t height = bigEndian(typeAndData.substr(8));
            if (width == 0 || height == 0) throw damaged(name, "its width or height is 0");
            if (width > largestPictureSide || height > largestPictureSide) {
                throw AssetError(name, "too large: " + by(width, height) + " pixels; at most " +
                                           by(largestPictureSide, largestPictureSide));
            }
            size = {static_cast<float>(width), static_cast<float>(height)};
            if (!whole) return size;
        }
        imageData = imageData || type == "IDAT";
        if (type == "IEND") break;
    }
    if (!imageData) throw damaged(name, "it holds no image data");
    if (!rest.empty()) throw damaged(name, "something follows its end");
    return size;
}

// Where the rows of a picture go as they are read.
class Rows {
public:
    virtual ~Rows() = default;
    /// Made ready for a picture of this size, with alpha or without, before its first row.
    virtual void begin(int width, int height, bool alpha) = 0;
    /// Where row `y` is written, bytesPerPixel bytes a pixel, as Cairo keeps them.
    virtual unsigned char* row(int y) = 0;
};

// The rows let go as they come, one row's memory for them all.
class OneRow : public Rows {
public:
    void begin(int width, int /*height*/, bool /*alpha*/) override {
        row_.resize(static_cast<std::size_t>(width) * bytesPerPixel);
    }
    unsigned char* row(int /*y*/) override { return row_.data(); }

private:
    std::vector<unsigned char> row_;
};

// The rows kept in a surface that the painter can draw.
class SurfaceRows : public Rows {
public:
    explicit SurfaceRows(const std::string& name) : name_(name) {}

    void begin(int width, int height, bool alpha) override {
        surface_.reset(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                  width, height));
        const cairo_status_t status = cairo_surface_status(surface_.get());
        if (status == CAIRO_STATUS_NO_MEMORY) throw AssetError(name_, "out of memory");
        if (status != CAIRO_STATUS_SUCCESS) {
            throw AssetError(name_, cairo_status_to_string(status));
        }
        pixels_ = cairo_image_surface_get_data(surface_.get());
        stride_ = cairo_image_surface_get_stride(surface_.get());
    }
    unsigned char* row(int y) override {
        return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
    }

    Surface take() {
        cairo_surface_mark_dirty(surface_.get());
        return std::move(surface_);
    }

private:
    const std::string& name_;
    Surface surface_;
    unsigned char* pixels_ = nullptr;
    int stride_ = 0;
};

// One reading by libpng of a PNG file in memory. libpng reports an error by a long jump, so each
// call into it is made from a function that holds nothing to destroy, and the error is thrown
// once back out of it.
class PngReading {
public:
    PngReading(const std::string& name, std::string_view bytes) : name_(name), rest_(bytes) {
        png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, onError, onWarning, this,
                                        allocate, release);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw AssetError(name_, "out of memory");
        }
        png_set_read_fn(png_, this, readBytes);
        // Whatever libpng would forgive is refused, so that a shipped picture is whole: pixel data
        // that goes on after another chunk, a chunk that claims more than a picture needs, a
        // damaged ancillary chunk.
        png_set_benign_errors(png_, 0);
        png_set_crc_action(png_, PNG_CRC_DEFAULT, PNG_CRC_ERROR_QUIT);
        png_set_user_limits(png_, largestPictureSide, largestPictureSide);
        png_set_chunk_malloc_max(png_, largestChunk);
    }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }

    void readInto(Rows& rows) {
        if (!readInfo()) fail();
        const auto width = static_cast<int>(png_get_image_width(png_, info_));
        const auto height = static_cast<int>(png_get_image_height(png_, info_));
        if (png_get_rowbytes(png_, info_) != static_cast<std::size_t>(width) * bytesPerPixel) {
            throw std::logic_error("libpng did not turn a picture into four bytes a pixel");
        }
        rows.begin(width, height, alpha_);
        for (int pass = 0; pass < passes_; ++pass) {
            for (int y = 0; y < height; ++y) {
                if (!readRow(rows.row(y))) fail();
            }
        }
        if (!readEnd()) fail();
    }

private:
    // The header and the chunks up to the pixels, and the rows then made to come as Cairo keeps
    // them: every kind of pixel becomes eight bits of red, green, blue and alpha, and these one
    // premultiplied word. libpng would read an index past the palette as black, so a palette's
    // indexes are looked up here.
    bool readInfo() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        const png_byte colourType = png_get_color_type(png_, info_);
        alpha_ = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                 png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            readPalette();
            png_set_packing(png_);
        } else {
            png_set_expand(png_);
            png_set_strip_16(png_);
            png_set_gray_to_rgb(png_);
            if (!alpha_) png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        }
        passes_ = png_set_interlace_handling(png_);
        png_set_read_user_transform_fn(png_, toCairo);
        png_set_user_transform_info(png_, this, 8, bytesPerPixel);
        png_read_update_info(png_, info_);
        return true;
    }

    // Each colour of the palette as Cairo keeps it, with its alpha if it has one.
    void readPalette() {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png_, info_, &colours, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(png_, info_, &alphas, &alphaCount, nullptr);
        for (int index = 0; index < count; ++index) {
            palette_[index] =
                cairoPixel(colours[index].red, colours[index].green, colours[index].blue,
                           index < alphaCount ? alphas[index] : 0xFF);
        }
        paletteSize_ = count;
        paletted_ = true;
    }

    bool readRow(png_bytep row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, row, nullptr);
        return true;
    }

    bool readEnd() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_end(png_, info_);
        return true;
    }

    [[noreturn]] void fail() const {
        if (outOfMemory_) throw AssetError(name_, "out of memory");
        std::string words = error_.data();
        // libpng names each fault of a header in a warning before it refuses the header whole.
        if (words == "Invalid IHDR data" && warning_[0] != '\0') words = warning_.data();
        // Some of its words begin with dots of its own, after the chunk's name.
        for (auto dots = words.find(": ."); dots != std::string::npos; dots = words.find(": .")) {
            words.erase(dots + 2, words.find_first_not_of('.', dots + 2) - dots - 2);
        }
        throw damaged(name_, words);
    }

    static PngReading& of(png_voidp pointer) { return *static_cast<PngReading*>(pointer); }

    static png_voidp allocate(png_structp png, png_alloc_size_t size) {
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): libpng frees what it is given.
        png_voidp memory = std::malloc(size);
        if (memory == nullptr) of(png_get_mem_ptr(png)).outOfMemory_ = true;
        return memory;
    }

    static void release(png_structp /*png*/, png_voidp memory) {
        std::free(memory);  // NOLINT(cppcoreguidelines-no-malloc)
    }

    [[noreturn]] static void onError(png_structp png, png_const_charp words) {
        PngReading& reading = of(png_get_error_ptr(png));
        std::snprintf(reading.error_.data(), reading.error_.size(), "%s", words);
        png_longjmp(png, 1);
    }

    static void onWarning(png_structp png, png_const_charp words) {
        PngReading& reading = of(png_get_error_ptr(png));
        if (reading.warning_[0] == '\0') {
            std::snprintf(reading.warning_.data(), reading.warning_.size(), "%s", words);
        }
    }

    static void readBytes(png_structp png, png_bytep data, std::size_t length) {
        PngReading& reading = of(png_get_io_ptr(png));
        if (reading.rest_.size() < length) png_error(png, "cut short");
        std::memcpy(data, reading.rest_.data(), length);
        reading.rest_.remove_prefix(length);
    }

    // From red, green, blue and alpha bytes, or a palette's indexes, to the native words of
    // Cairo's formats, in place: a row has room for its widest form.
    static void toCairo(png_structp png, png_row_infop row, png_bytep data) {
        const PngReading& reading = of(png_get_user_transform_ptr(png));
        if (!reading.paletted_) {
            for (png_uint_32 x = 0; x < row->width; ++x, data += bytesPerPixel) {
                const std::uint32_t pixel = cairoPixel(data[0], data[1], data[2], data[3]);
                std::memcpy(data, &pixel, sizeof pixel);
            }
            return;
        }
        // From the last pixel back, so that no index is written over before it is read.
        for (png_uint_32 x = row->width; x-- > 0;) {
            if (data[x] >= reading.paletteSize_)
                png_error(png, "a palette index is past the palette");
            std::memcpy(data + std::size_t{x} * bytesPerPixel, &reading.palette_[data[x]],
                        bytesPerPixel);
        }
    }

    const std::string& name_;
    std::string_view rest_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool alpha_ = false;
    int passes_ = 1;
    std::array<std::uint32_t, PNG_MAX_PALETTE_LENGTH> palette_{};
    bool paletted_ = false;
    int paletteSize_ = 0;
    bool outOfMemory_ = false;
    // libpng's words, kept without allocating: its handlers must not throw.
    std::array<char, 160> error_{};
    std::array<char, 160> warning_{};
};

}  // namespace

Size readPngHeader(const std::string& name, std::string_view bytes) {
    return walkChunks(name, bytes, false);
}

Size checkPng(const std::string& name, std::string_view bytes) {
    const Size size = walkChunks(name, bytes, true);
    OneRow rows;
    PngReading(name, bytes).readInto(rows);
    return size;
}

Surface decodePicture(const std::filesystem::path& file, int width, int height) {
    const std::string name = file.string();
    const std::string bytes = readAssetFile(file);
    const Size size = walkChunks(name, bytes, true);
    if (size.width != static_cast<float>(width) || size.height != static_cast<float>(height)) {
        throw AssetError(
            name,
            by(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)) +
                " pixels, where " +
                by(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)) +
                " belong");
    }
    SurfaceRows rows(name);
    PngReading(name, bytes).readInto(rows);
    return rows.take();
}

}  // namespace wordsearch
