// Reading the game's files whole, trusting neither what stands in the folder under their names nor
// what they hold.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/geometry.h"

namespace wordsearch {

/// Some twenty times the game's largest file, yet small enough that a file which keeps growing is
/// refused before it fills memory.
constexpr std::size_t largestAssetFile = 8 << 20;

/// A side of the largest picture that is read: twice the longest side the game ships, the design
/// area's 1024 units at two pixels a unit, and far below what would fill memory.
constexpr unsigned largestPictureSide = 4096;

/// The bytes of a regular file of at most `largest` bytes. Throws AssetError, naming the file by
/// its full path, for anything else: a missing or unreadable file, a folder, a FIFO or device, or
/// a file that is or grows larger. Never waits for a writer.
std::string readAssetFile(const std::filesystem::path& path,
                          std::size_t largest = largestAssetFile);

/// The size in pixels of a whole, sound PNG file: read to its end as the painter decodes it, so
/// that whatever the painter would refuse is refused here. Throws AssetError, naming the file by
/// its full path, for anything else, and for a picture wider or higher than largestPictureSide.
/// Shares nothing, so any thread may call it.
Size checkPicture(const std::filesystem::path& path);

/// The size in pixels that a PNG file's header gives, checked as checkPicture checks the header,
/// without reading the rest.
Size readPictureSize(const std::filesystem::path& path);

}  // namespace wordsearch
