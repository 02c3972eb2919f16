#include "platform/paint/png_reader.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/assets.h"
#include "platform/paint/asset_file.h"

namespace wordsearch {
namespace {

// Far more than any chunk but the pixels needs, and libpng reads the pixels in pieces whatever
// their chunks claim; so a chunk that claims more is damage, refused before memory is taken.
constexpr png_alloc_size_t largestChunk = png_alloc_size_t{1} << 20;
// Cairo's ARGB32 and RGB24 alike.
constexpr int bytesPerPixel = 4;
constexpr std::size_t signatureBytes = 8;
constexpr std::size_t headerTypeAt = 12;

std::string by(Size size) {
    return std::to_string(static_cast<int>(size.width)) + " by " +
           std::to_string(static_cast<int>(size.height));
}

// Cairo's premultiplied colour, rounded as Cairo rounds it. libpng's own premultiplies a picture
// of 16 bits before it strips it to 8, which rounds otherwise.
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

// One reading by libpng of a PNG file in memory, which checks each chunk's framing, checksum and
// order as it reads it. libpng reports an error by a long jump, so each call into it is made
// from a function that holds nothing to destroy, and the error is thrown once back out of it.
class PngReading {
public:
    PngReading(const std::string& name, std::string_view bytes) : name_(name), rest_(bytes) {
        const auto* signature = reinterpret_cast<png_const_bytep>(bytes.data());
        if (bytes.size() < signatureBytes || png_sig_cmp(signature, 0, signatureBytes) != 0) {
            throw AssetError(name_, "not a PNG file");
        }
        // libpng would pass over a chunk that it does not know, even before the header.
        if (bytes.size() >= headerTypeAt + 4 && bytes.substr(headerTypeAt, 4) != "IHDR") {
            throw AssetError(name_, "damaged picture: it does not open with its header");
        }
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
        png_set_chunk_malloc_max(png_, largestChunk);
    }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }

    /// The size that the header gives, once the chunks up to the pixels are read, or once the
    /// header is read if the bytes hold it alone.
    Size readSize(bool headerAlone) {
        // libpng goes on past a header that it finds sound, to the end of bytes that hold no more.
        if (!readInfo() && !(headerAlone && pastEnd_ && png_get_image_width(png_, info_) != 0)) {
            fail();
        }
        const Size size{static_cast<float>(png_get_image_width(png_, info_)),
                        static_cast<float>(png_get_image_height(png_, info_))};
        if (size.width > largestPictureSide || size.height > largestPictureSide) {
            throw AssetError(name_, "too large: " + by(size) + " pixels; at most " +
                                        by({largestPictureSide, largestPictureSide}));
        }
        return size;
    }

    /// Whether the picture has any alpha: an alpha channel or a transparent colour.
    bool alpha() const {
        return (png_get_color_type(png_, info_) & PNG_COLOR_MASK_ALPHA) != 0 ||
               png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    }

    /// After readSize, the pixels as Cairo keeps them, row y at first + y * stride, and the rest
    /// of the file.
    void readPixels(unsigned char* first, std::ptrdiff_t stride) {
        std::vector<png_bytep> rows(png_get_image_height(png_, info_));
        for (std::size_t y = 0; y < rows.size(); ++y) {
            rows[y] = first + static_cast<std::ptrdiff_t>(y) * stride;
        }
        if (!readRows(rows.data())) fail();
        if (!rest_.empty()) throw AssetError(name_, "damaged picture: something follows its end");
    }

private:
    bool readInfo() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        return true;
    }

    // Every kind of pixel becomes eight bits of red, green, blue and alpha, and these one
    // premultiplied word. libpng would read an index past the palette as black, so a palette's
    // indexes are looked up here.
    bool readRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        if (png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE) {
            readPalette();
            png_set_packing(png_);
        } else {
            png_set_expand(png_);
            png_set_strip_16(png_);
            png_set_gray_to_rgb(png_);
            png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_interlace_handling(png_);
        png_set_read_user_transform_fn(png_, toCairo);
        png_set_user_transform_info(png_, this, 8, bytesPerPixel);
        png_read_update_info(png_, info_);
        png_read_image(png_, rows);
        png_read_end(png_, info_);
        return true;
    }

    // Each colour of the palette as Cairo keeps it, with its alpha if it has one.
    void readPalette() {
        png_colorp colours = nullptr;
        png_get_PLTE(png_, info_, &colours, &paletteSize_);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(png_, info_, &alphas, &alphaCount, nullptr);
        for (int index = 0; index < paletteSize_; ++index) {
            palette_[index] =
                cairoPixel(colours[index].red, colours[index].green, colours[index].blue,
                           index < alphaCount ? alphas[index] : 0xFF);
        }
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
        throw AssetError(name_, "damaged picture: " + words);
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
        if (reading.rest_.size() < length) {
            reading.pastEnd_ = reading.rest_.empty();
            png_error(png, "cut short");
        }
        std::memcpy(data, reading.rest_.data(), length);
        reading.rest_.remove_prefix(length);
    }

    // From red, green, blue and alpha bytes, or a palette's indexes, to the native words of
    // Cairo's formats, in place: a row has room for its widest form.
    static void toCairo(png_structp png, png_row_infop row, png_bytep data) {
        if (row->color_type != PNG_COLOR_TYPE_PALETTE) {
            for (png_uint_32 x = 0; x < row->width; ++x, data += bytesPerPixel) {
                const std::uint32_t pixel = cairoPixel(data[0], data[1], data[2], data[3]);
                std::memcpy(data, &pixel, sizeof pixel);
            }
            return;
        }
        const PngReading& reading = of(png_get_user_transform_ptr(png));
        // From the last pixel back, so that no index is written over before it is read.
        for (png_uint_32 x = row->width; x-- > 0;) {
            if (data[x] >= reading.paletteSize_) {
                png_error(png, "a palette index is past the palette");
            }
            std::memcpy(data + std::size_t{x} * bytesPerPixel, &reading.palette_[data[x]],
                        bytesPerPixel);
        }
    }

    const std::string& name_;
    std::string_view rest_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool pastEnd_ = false;
    bool outOfMemory_ = false;
    std::array<std::uint32_t, PNG_MAX_PALETTE_LENGTH> palette_{};
    int paletteSize_ = 0;
    // libpng's words, kept without allocating: its handlers must not throw.
    std::array<char, 160> error_{};
    std::array<char, 160> warning_{};
};

}  // namespace

Size readPngHeader(const std::string& name, std::string_view bytes) {
    return PngReading(name, bytes.substr(0, pngHeaderBytes)).readSize(true);
}

Size checkPng(const std::string& name, std::string_view bytes) {
    PngReading reading(name, bytes);
    const Size size = reading.readSize(false);
    // Every row into one row's memory, let go as the next comes.
    std::vector<unsigned char> row(static_cast<std::size_t>(size.width) * bytesPerPixel);
    reading.readPixels(row.data(), 0);
    return size;
}

Surface decodePicture(const std::filesystem::path& file, int width, int height) {
    const std::string name = file.string();
    const std::string bytes = readAssetFile(file);
    PngReading reading(name, bytes);
    const Size size = reading.readSize(false);
    const Size belongs{static_cast<float>(width), static_cast<float>(height)};
    if (size != belongs) {
        throw AssetError(name, by(size) + " pixels, where " + by(belongs) + " belong");
    }
    Surface surface(cairo_image_surface_create(
        reading.alpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status == CAIRO_STATUS_NO_MEMORY) throw AssetError(name, "out of memory");
    if (status != CAIRO_STATUS_SUCCESS) throw AssetError(name, cairo_status_to_string(status));
    reading.readPixels(cairo_image_surface_get_data(surface.get()),
                       cairo_image_surface_get_stride(surface.get()));
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace wordsearch
