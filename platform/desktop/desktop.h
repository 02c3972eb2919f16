// Runs the application in a desktop window.
#pragma once

#include <filesystem>

namespace wordsearch {

/// Plays until the game ends and answers the exit status; a failure is logged in one line. The
/// start hook has been called. The assets are looked for near `binary`, the file that holds this
/// code.
int runOnDesktop(const std::filesystem::path& binary) noexcept;

}  // namespace wordsearch
