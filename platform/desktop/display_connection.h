// Why the display named by DISPLAY cannot be had, asked before SDL tries: where the display
// refuses the connection, the reason that its server gives would otherwise reach standard error
// raw, once for each of SDL's tries, followed by a cause that is not the one.
#pragma once

#include <optional>
#include <string>

namespace wordsearch {

/// "DISPLAY is ":4"", or that it is not set.
std::string displayName();

/// Connects to the display, as SDL will, and lets the connection go. None where it was set up;
/// else why not: the server's own words where it refused, or what failed beneath.
std::optional<std::string> whyNoConnection();

}  // namespace wordsearch
