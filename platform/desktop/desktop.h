// Runs the application in a desktop window.
#pragma once

#include <filesystem>

namespace wordsearch {

/// Plays until the game ends and answers the exit status; a failure is logged in one line. The
/// start hook has been called. The assets are looked for near `binary`, the file that holds this
/// code. One game runs at a time: a second one, while it plays, fails at once. The allocator is
/// left as the process has it.
int runOnDesktop(const std::filesystem::path& binary) noexcept;

/// Ends the game that runs, as soon as it can and with success, even before its window is open.
/// Safe from any thread at any moment; where no game runs, it does nothing.
void requestQuit() noexcept;

}  // namespace wordsearch
