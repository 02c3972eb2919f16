#include "platform/paint/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "engine/assets.h"
#include "platform/paint/png_reader.h"

namespace wordsearch {
namespace {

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
    std::string bytes;
    std::size_t filled = 0;
    const auto room = [&](std::size_t size) {
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            throw AssetError(name, "out of memory");
        }
    };
    room(std::min(stated + 1, wanted));
    for (;;) {
        if (filled == wanted) break;
        if (filled == bytes.size()) {
            if (filled > largest) {
                throw AssetError(name,
                                 "too large: more than " + std::to_string(largest) + " bytes");
            }
            room(std::min({filled * 2, largest + 1, wanted}));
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

}  // namespace

std::string readAssetFile(const std::filesystem::path& path, std::size_t largest) {
    return readBounded(path, largest, std::string::npos);
}

Size checkPicture(const std::filesystem::path& path) {
    return checkPng(path.string(), readAssetFile(path));
}

Size readPictureSize(const std::filesystem::path& path) {
    return readPngHeader(path.string(), readBounded(path, largestAssetFile, pngHeaderBytes));
}

}  // namespace wordsearch
