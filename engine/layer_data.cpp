#include "engine/layer_data.h"

#define ZLIB_CONST
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <array>
#include <charconv>
#include <climits>
#include <string>
#include <utility>

#include "engine/quote.h"
#include "engine/text.h"

namespace wordsearch {
namespace {

// In base64, a layer holds its tile numbers as 32-bit numbers, the lowest byte first.
constexpr std::size_t tileNumberBytes = 4;
// How much is decoded or inflated at a time.
constexpr std::size_t pieceBytes = 4096;
// A zstd frame may ask for a window of any size, which is then allocated unless the frame says that
// its content is smaller. zstd's own tool asks for 2 MiB at most unless told otherwise.
constexpr int largestZstdWindowLog = 23;

constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The spaces beyond ASCII's that Tiled trims from a field, as UTF-8: no-break, Ogham, those of
// U+2000 to U+200A, the line and paragraph separators, narrow no-break, mathematical and
// ideographic.
constexpr std::string_view unicodeSpaces[] = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001",
                                              "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                              "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
                                              "\u2029", "\u202F", "\u205F", "\u3000"};

// A field without the blanks and spaces around it.
std::string_view withoutSpaces(std::string_view field) {
    for (bool cut = true; cut;) {
        field = trimmed(field);
        cut = false;
        for (const std::string_view space : unicodeSpaces) {
            if (field.starts_with(space))
                field.remove_prefix(space.size());
            else if (field.ends_with(space))
                field.remove_suffix(space.size());
            else
                continue;
            cut = true;
        }
    }
    return field;
}

}  // namespace

// One step of the decoding, which hands what it makes to the next.
class LayerDecoder::Stage {
public:
    virtual ~Stage() = default;
    virtual void add(std::string_view text) = 0;
    virtual void finish() = 0;
};

namespace {

using Stage = LayerDecoder::Stage;

// Where every format's numbers end: counted, and stopped at the layer's size.
class TileCount {
public:
    TileCount(std::int64_t tiles, std::function<void(std::int64_t)> take)
        : tiles_(tiles), take_(std::move(take)) {}

    void requireRoom() const {
        if (counted_ == tiles_) {
            throw LayerError("wrong tile count: more than " + std::to_string(tiles_) +
                             " in a layer of " + std::to_string(tiles_));
        }
    }
    void add(std::int64_t tile) {
        requireRoom();
        ++counted_;
        take_(tile);
    }
    void finish() const {
        if (counted_ != tiles_) {
            throw LayerError("wrong tile count: " + std::to_string(counted_) + " in a layer of " +
                             std::to_string(tiles_));
        }
    }

private:
    std::int64_t tiles_;
    std::int64_t counted_ = 0;
    std::function<void(std::int64_t)> take_;
};

// Decimal numbers split by commas, blanks around each, as Tiled reads them: digits only, so neither
// a sign nor a fraction. One too long for any integer stands as the largest, which no range holds.
class CsvNumbers : public Stage {
public:
    explicit CsvNumbers(TileCount& count) : count_(count) {}

    void add(std::string_view text) override {
        for (const char c : text) {
            if (c != ',') {
                field_ += c;
                continue;
            }
            take(withoutSpaces(field_));
            field_.clear();
            commas_ = true;
        }
    }

    void finish() override {
        const std::string_view last = withoutSpaces(field_);
        if (last.empty() && commas_) throw LayerError("a layer's tile numbers end with a comma");
        if (!last.empty()) take(last);
        count_.finish();
    }

private:
    void take(std::string_view field) {
        count_.requireRoom();
        if (field.empty()) throw LayerError("an empty field is not a tile number");
        if (field.find_first_not_of("0123456789") != std::string_view::npos) {
            throw LayerError(quoted(field) + " is not a tile number");
        }
        std::uint64_t number = 0;
        const auto [stop, error] =
            std::from_chars(field.data(), field.data() + field.size(), number);
        const bool fits = error == std::errc() && number <= INT64_MAX;
        count_.add(fits ? static_cast<std::int64_t>(number) : INT64_MAX);
    }

    TileCount& count_;
    std::string field_;
    bool commas_ = false;
};

// 32-bit numbers, the lowest byte first.
class TileBytes : public Stage {
public:
    explicit TileBytes(TileCount& count) : count_(count) {}

    void add(std::string_view bytes) override {
        for (const char byte : bytes) {
            tile_ |= std::uint32_t{static_cast<unsigned char>(byte)} << (8 * held_);
            if (++held_ < tileNumberBytes) continue;
            count_.add(tile_);
            tile_ = 0;
            held_ = 0;
        }
    }

    void finish() override {
        if (held_ != 0) throw LayerError("a layer's data ends within a tile number");
        count_.finish();
    }

private:
    TileCount& count_;
    std::uint32_t tile_ = 0;
    std::size_t held_ = 0;
};

[[noreturn]] void damaged(const char* why) {
    throw LayerError(std::string("a layer's compressed data is damaged") +
                     (why ? std::string(": ") + why : ""));
}

// zlib's inflate takes either header, zlib's or gzip's, as Tiled does under either name.
class Inflated : public Stage {
public:
    explicit Inflated(Stage& next) : next_(next) {
        const int status = inflateInit2(&stream_, MAX_WBITS + 32);
        if (status != Z_OK) {
            throw LayerError(std::string("zlib cannot start: ") + zError(status) +
                             (stream_.msg ? std::string(": ") + stream_.msg : ""));
        }
    }
    ~Inflated() override { inflateEnd(&stream_); }
    Inflated(const Inflated&) = delete;
    Inflated& operator=(const Inflated&) = delete;

    void add(std::string_view packed) override {
        stream_.next_in = reinterpret_cast<const Bytef*>(packed.data());
        stream_.avail_in = static_cast<uInt>(packed.size());
        // A piece that fills may leave more output within zlib, until the stream's end, which
        // comes with all of it.
        bool full = false;
        while (!ended_ && (stream_.avail_in > 0 || full)) {
            std::array<char, pieceBytes> piece{};
            stream_.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream_.avail_out = static_cast<uInt>(piece.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                damaged(stream_.msg);
            }
            full = stream_.avail_out == 0;
            next_.add({piece.data(), piece.size() - stream_.avail_out});
            ended_ = status == Z_STREAM_END;
            if (status == Z_BUF_ERROR && !full) break;
        }
        if (ended_ && stream_.avail_in > 0) damaged("more follows the end of the stream");
    }

    void finish() override {
        if (!ended_) damaged(stream_.msg);
        next_.finish();
    }

private:
    Stage& next_;
    z_stream stream_{};
    bool ended_ = false;
};

class Unzstd : public Stage {
public:
    explicit Unzstd(Stage& next) : next_(next), context_(ZSTD_createDCtx(), ZSTD_freeDCtx) {
        // zstd makes no context only where it finds no memory for one.
        if (!context_) cannotStart(ZSTD_getErrorString(ZSTD_error_memory_allocation));
        const std::size_t set =
            ZSTD_DCtx_setParameter(context_.get(), ZSTD_d_windowLogMax, largestZstdWindowLog);
        if (ZSTD_isError(set)) cannotStart(ZSTD_getErrorName(set));
    }

    void add(std::string_view packed) override {
        ZSTD_inBuffer input{packed.data(), packed.size(), 0};
        bool full = false;
        while (input.pos < input.size || full) {
            std::array<char, pieceBytes> piece{};
            ZSTD_outBuffer output{piece.data(), piece.size(), 0};
            const std::size_t left = ZSTD_decompressStream(context_.get(), &output, &input);
            if (ZSTD_isError(left)) damaged(ZSTD_getErrorName(left));
            whole_ = left == 0;
            // At a frame's end all is out; a piece that fills before may leave more within zstd.
            full = output.pos == output.size && !whole_;
            next_.add({piece.data(), output.pos});
        }
    }

    void finish() override {
        if (!whole_) damaged("it ends part way");
        next_.finish();
    }

private:
    [[noreturn]] static void cannotStart(const char* why) {
        throw LayerError(std::string("zstd cannot start: ") + why);
    }

    Stage& next_;
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> context_;
    bool whole_ = false;
};

// Blanks may come anywhere, as Tiled skips them.
class Base64 : public Stage {
public:
    explicit Base64(Stage& next) : next_(next) {}

    void add(std::string_view text) override {
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (isBlank(c)) continue;
            ++digits_;
            if (c == '=') {
                ++padding_;
                continue;
            }
            const std::size_t value = base64Digits.find(c);
            if (value == std::string_view::npos || padding_ > 0) {
                const std::size_t length = firstCodePoint(text.substr(at)).length;
                throw LayerError("a layer's data is not base64: it holds " +
                                 quoted(text.substr(at, std::max<std::size_t>(length, 1))));
            }
            bits_ = bits_ << 6U | value;
            held_ += 6;
            if (held_ < 8) continue;
            held_ -= 8;
            piece_[filled_++] = static_cast<char>(bits_ >> held_ & 0xFFU);
            if (filled_ == piece_.size()) flush();
        }
    }

    void finish() override {
        // Tiled reads base64 without its padding too.
        const bool whole = padding_ == 0 ? digits_ % 4 != 1 : digits_ % 4 == 0 && padding_ <= 2;
        if (!whole) throw LayerError("a layer's base64 ends part way");
        flush();
        next_.finish();
    }

private:
    void flush() {
        next_.add({piece_.data(), filled_});
        filled_ = 0;
    }

    Stage& next_;
    std::array<char, pieceBytes> piece_{};
    std::size_t filled_ = 0;
    std::uint32_t bits_ = 0;
    unsigned held_ = 0;
    std::size_t digits_ = 0;
    std::size_t padding_ = 0;
};

// The stages of one format, the first of which takes the text.
class Chain : public Stage {
public:
    Chain(Packing packing, std::int64_t tiles, std::function<void(std::int64_t)> take)
        : count_(tiles, std::move(take)) {
        if (packing == Packing::Csv) {
            first_ = std::make_unique<CsvNumbers>(count_);
            return;
        }
        bytes_ = std::make_unique<TileBytes>(count_);
        if (packing == Packing::Deflate) unpacked_ = std::make_unique<Inflated>(*bytes_);
        if (packing == Packing::Zstd) unpacked_ = std::make_unique<Unzstd>(*bytes_);
        first_ = std::make_unique<Base64>(unpacked_ ? *unpacked_ : *bytes_);
    }

    void add(std::string_view text) override { first_->add(text); }
    void finish() override { first_->finish(); }

private:
    TileCount count_;
    std::unique_ptr<Stage> bytes_;
    std::unique_ptr<Stage> unpacked_;
    std::unique_ptr<Stage> first_;
};

}  // namespace

LayerDecoder::LayerDecoder(Packing packing, std::int64_t tiles,
                           std::function<void(std::int64_t)> take)
    : first_(std::make_unique<Chain>(packing, tiles, std::move(take))) {}

LayerDecoder::~LayerDecoder() = default;

void LayerDecoder::add(std::string_view text) {
    first_->add(text);
}

void LayerDecoder::finish() {
    first_->finish();
}

}  // namespace wordsearch
