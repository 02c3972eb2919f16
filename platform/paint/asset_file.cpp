#include "platform/paint/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/assets.h"

namespace wordsearch {
namespace {

using namespace std::string_view_literals;

constexpr auto pngSignature = "\x89PNG\r\n\x1a\n"sv;
// A chunk is its length, its type, its data and the checksum of type and data.
constexpr std::size_t chunkFrame = 12;
constexpr std::size_t headerLength = 13;

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { ::close(descriptor_); }

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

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

// The file's first `wanted` bytes, or all of it if it is shorter; any larger than `largest` is
// refused.
std::string readBounded(const std::filesystem::path& path, std::size_t largest,
                        std::size_t wanted) {
    const std::string name = path.string();
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) throw AssetError(name, std::strerror(errno));
    const FileDescriptor file(descriptor);

    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throw AssetError(name, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw AssetError(name, "is a folder, not a file");
    if (!S_ISREG(status.st_mode)) throw AssetError(name, "is not a regular file");
    const auto stated = static_cast<std::size_t>(status.st_size);
    if (stated > largest) {
        throw AssetError(name, "too large: " + std::to_string(stated) + " bytes; at most " +
                                   std::to_string(largest));
    }

    // The stated size is only a hint: a file may grow while it is read, and some say 0. Room for
    // one byte more than is allowed tells a file of exactly `largest` bytes from a larger one.
    std::string bytes(std::min(stated + 1, wanted), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == wanted) break;
        if (filled == bytes.size()) {
            if (filled > largest) {
                throw AssetError(name,
                                 "too large: more than " + std::to_string(largest) + " bytes");
            }
            bytes.resize(std::min({filled * 2, largest + 1, wanted}));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0) break;
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (errno != EINTR) {
            throw AssetError(name, std::strerror(errno));
        }
    }
    bytes.resize(filled);
    return bytes;
}

// Walks the chunks of a PNG file, or just its header.
Size walkPicture(const std::string& name, std::string_view rest, bool whole) {
    const auto damaged = [&](const char* what) {
        return AssetError(name, std::string("damaged picture: ") + what);
    };

    if (!rest.starts_with(pngSignature)) throw AssetError(name, "not a PNG file");
    rest.remove_prefix(pngSignature.size());

    Size size;
    bool imageData = false;
    for (bool first = true;; first = false) {
        if (rest.size() < chunkFrame) throw damaged("cut short");
        const std::uint32_t length = bigEndian(rest);
        if (length > rest.size() - chunkFrame) throw damaged("cut short");
        const std::string_view typeAndData = rest.substr(4, 4 + length);
        if (checksum(typeAndData) != bigEndian(rest.substr(8 + length))) {
            throw damaged("a chunk's checksum is wrong");
        }
        rest.remove_prefix(chunkFrame + length);

        const std::string_view type = typeAndData.substr(0, 4);
        if (first) {
            if (type != "IHDR" || length != headerLength) {
                throw damaged("it does not open with its header");
            }
            const std::uint32_t width = bigEndian(typeAndData.substr(4));
            const std::uint32_t height = bigEndian(typeAndData.substr(8));
            if (width == 0 || height == 0) throw damaged("its width or height is 0");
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
    if (!imageData) throw damaged("it holds no image data");
    if (!rest.empty()) throw damaged("something follows its end");
    return size;
}

}  // namespace

std::string readAssetFile(const std::filesystem::path& path, std::size_t largest) {
    return readBounded(path, largest, std::string::npos);
}

Size checkPicture(const std::filesystem::path& path) {
    return walkPicture(path.string(), readAssetFile(path), true);
}

Size readPictureSize(const std::filesystem::path& path) {
    return walkPicture(
        path.string(),
        readBounded(path, largestAssetFile, pngSignature.size() + chunkFrame + headerLength),
        false);
}

}  // namespace wordsearch
