// cut_connection PID: ends the sending half of each of that process's sockets, as a display that
// closes the connection just as the process writes to it leaves it: the write fails before the
// process can have read that the display has gone. Run with the display's server stopped, so that
// it does not close the connection first. Says how many it cut, and fails where it cut none.
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: cut_connection PID\n");
        return 2;
    }
    const std::string pid = arguments[1];
    const int process = static_cast<int>(syscall(SYS_pidfd_open, std::stoi(pid), 0));
    if (process < 0) {
        std::fprintf(stderr, "cut_connection: no process %s: %s\n", pid.c_str(),
                     std::strerror(errno));
        return 1;
    }
    int cut = 0;
    std::error_code unread;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + pid + "/fd", unread)) {
        std::error_code gone;
        const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
        if (gone || !target.starts_with("socket:")) continue;
        const int theirs = std::stoi(entry.path().filename().string());
        const int ours = static_cast<int>(syscall(SYS_pidfd_getfd, process, theirs, 0));
        if (ours < 0) {
            std::fprintf(stderr, "cut_connection: cannot take socket %d: %s\n", theirs,
                         std::strerror(errno));
            return 1;
        }
        if (shutdown(ours, SHUT_WR) == 0) ++cut;
        close(ours);
    }
    std::printf("cut %d\n", cut);
    return cut > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
