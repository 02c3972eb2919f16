// Judging and decoding PNG pictures with one reading, so that whatever the check at start lets
// through is what the painter can decode, and whatever it refuses the painter would refuse too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "platform/paint/cairo_handles.h"

namespace wordsearch {

/// What a PNG file's header takes: its signature and its first chunk.
constexpr std::size_t pngHeaderBytes = 33;

/// The size in pixels that a PNG file's first bytes give: the signature, and a header chunk with
/// its checksum right, whose width and height are neither 0 nor above largestPictureSide. Throws
/// AssetError, naming the file `name`, for anything else.
Size readPngHeader(const std::string& name, std::string_view bytes);

/// Reads the whole picture as decodePicture does, one row at a time into one row's memory, and
/// gives its size: every chunk within the file and its checksum right, a header first, image data,
/// the end chunk last, and all that they hold sound. Throws AssetError for whatever decodePicture
/// would refuse, but a size.
Size checkPng(const std::string& name, std::string_view bytes);

/// The picture in the file, as Cairo paints it: premultiplied ARGB32 if it has any alpha (an alpha
/// channel or a transparent colour), RGB24 if it is opaque. Throws AssetError, naming the file by
/// its full path, unless the file is a sound PNG file of `width` by `height` pixels; one of
/// another size is refused from its header, before its pixels take any memory. Shares nothing, so
/// any thread may call it.
Surface decodePicture(const std::filesystem::path& file, int width, int height);

}  // namespace wordsearch
