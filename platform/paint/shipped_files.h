// The files that the game ships, and the check that they are all there and sound.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/paint/workers.h"

namespace wordsearch {

/// Every file of the asset folder as the game was built, pictures at each density included.
std::span<const std::string_view> shippedFiles();

/// Reads every shipped file whole: each picture, and each that a tile map names, decoded at both
/// densities as the painter decodes it, and twice as large at two pixels a unit as at one; each
/// tile map with its tile set, the pictures side by side on the workers. Throws AssetError for
/// the first that cannot be used, naming the map that names a picture. Shares nothing with the
/// game, so it may run beside it.
void checkShippedFiles(const std::filesystem::path& folder, Workers& workers);

}  // namespace wordsearch
