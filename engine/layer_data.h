// Decodes a tile layer's numbers as Tiled writes them, from the text of its <data> in the pieces in
// which the XML parser hands it over: decimal numbers split by commas, or base64 of 32-bit numbers,
// plain or compressed by zlib, gzip or zstd. Base64 is decoded and inflated a small piece at a
// time, so a layer is never held whole in any form but its tile numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace wordsearch {

enum class Packing { Csv, Plain, Deflate, Zstd };

/// Data that is not a layer of the size asked for; says why, without naming the map.
class LayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LayerDecoder {
public:
    /// Each number goes to `take` as soon as it is decoded; one past `tiles` is refused before.
    LayerDecoder(Packing packing, std::int64_t tiles, std::function<void(std::int64_t)> take);
    ~LayerDecoder();
    LayerDecoder(const LayerDecoder&) = delete;
    LayerDecoder& operator=(const LayerDecoder&) = delete;

    /// Throws LayerError for data that cannot be a layer of that many tiles.
    void add(std::string_view text);
    /// Throws LayerError unless the data ended whole, with all the layer's tiles.
    void finish();

    class Stage;

private:
    std::unique_ptr<Stage> first_;
};

}  // namespace wordsearch
