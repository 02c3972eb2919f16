#include "platform/desktop/display_connection.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/quote.h"
#include "platform/desktop/signals.h"
#include "platform/standard_error.h"

namespace wordsearch {
namespace {

// Enough of the server's reason for a line; X gives a few words.
constexpr std::size_t longestReason = 200;
constexpr int firstTcpPort = 6000;

std::string trimmed(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text.substr(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
}

// Connects a socket as xcb would, only to learn what fails beneath it: none where the display took
// the connection.
int tryConnect(int family, const sockaddr* address, socklen_t length) {
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return errno;
    const int error = connect(socket, address, length) == 0 ? 0 : errno;
    close(socket);
    return error;
}

std::optional<std::string> whySocketFails(const std::string& host, int number) {
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        int error = 0;
        // Linux's abstract socket first, then the file.
        for (const std::size_t offset : {1, 0}) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + offset, path.data(), path.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
            error = tryConnect(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
            if (error == 0) return std::nullopt;
        }
        return std::string("cannot connect: ") + std::strerror(error);
    }
    addrinfo wanted{};
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(host.c_str(), std::to_string(firstTcpPort + number).c_str(),
                                      &wanted, &found)) {
        return std::string("cannot connect: ") + gai_strerror(error);
    }
    int error = 0;
    for (const addrinfo* at = found; at; at = at->ai_next) {
        error = tryConnect(at->ai_family, at->ai_addr, at->ai_addrlen);
        if (error == 0) break;
    }
    freeaddrinfo(found);
    if (error == 0) return std::nullopt;
    return std::string("cannot connect: ") + std::strerror(error);
}

// xcb says only that the connection failed; the server's reason, if it gave one, is what xcb
// wrote, and otherwise the socket beneath says what failed.
std::string whyConnectionFailed(const std::string& written) {
    if (const std::string reason = trimmed(written); !reason.empty()) {
        return "the display refused the connection: " + shown(reason, longestReason);
    }
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &number, &screen) == 0)
        return "not the name of a display";
    const std::string hostName = host ? host : "";
    std::free(host);
    return whySocketFails(hostName, number)
        .value_or("the display closed the connection before it was set up");
}

}  // namespace

std::string displayName() {
    const char* name = SDL_getenv("DISPLAY");
    return name ? std::string("DISPLAY is \"") + name + '"' : "DISPLAY is not set";
}

std::optional<std::string> whyNoConnection() {
    if (!SDL_getenv("DISPLAY")) return std::nullopt;  // SDL's own words say so.
    TakenStandardError taken;
    int error = 0;
    {
        // A display that does not answer is told of where the player reads.
        const DeadlineLineTo lineToPlayer(taken.original());
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screen);
        error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
    }
    const std::string written = taken.restore();
    switch (error) {
        case 0: TakenStandardError::giveBack(written); return std::nullopt;
        case XCB_CONN_ERROR: return whyConnectionFailed(written);
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "out of memory for the connection";
        case XCB_CONN_CLOSED_PARSE_ERR: return "not the name of a display";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return "the display has no such screen";
        default: return "the connection failed with xcb's error " + std::to_string(error);
    }
}

}  // namespace wordsearch
