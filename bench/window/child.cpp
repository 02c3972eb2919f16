/*
 * Forks and executes a program, then follows its end through a pidfd, a descriptor that becomes
 * readable once the process has ended, so that a wait can have a time limit. The destructor and
 * stop both rely on ended, which alone reaps the child and remembers that it did. The functions
 * that read /proc keep nothing between calls: processor time and switches count from the process's
 * start, so a caller takes the difference of two readings.
 */
#include "bench/window/child.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace wordsearch::watcher {
namespace {

std::vector<unsigned long> procFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last one: "7 (a) b) S 1" leaves "S 1".
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::vector<unsigned long> fields;
    std::string field;
    while (rest >> field) fields.push_back(std::strtoul(field.c_str(), nullptr, 10));
    return fields;  // From the state on: utime and stime are the 12th and 13th.
}

}  // namespace

Child::Child(const std::vector<std::string>& command, const std::string& log,
             std::optional<int> core)
    : started_(SteadyClock::now()) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        // A watcher that dies takes the program with it; the setting outlasts execv.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (core) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(*core, &one);
            // Set before execv, since the new program and its threads inherit it. _exit leaves
            // without running the exit handlers or flushing the buffers copied from the parent.
            if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(126);
        }
        const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    exit_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

Child::~Child() {
    if (!ended(0ms)) stop();
    close(exit_);
}

bool Child::ended(std::chrono::milliseconds within) {
    if (reaped_) return true;
    pollfd gone{exit_, POLLIN, 0};
    // Zero means that the time ran out and a negative result that poll failed; both count as not
    // ended.
    if (poll(&gone, 1, static_cast<int>(within.count())) <= 0) return false;
    waitpid(pid_, nullptr, 0);
    return reaped_ = true;
}

void Child::stop() {
    kill(pid_, SIGTERM);
    if (!ended(5000ms)) kill(pid_, SIGKILL);
    ended(5000ms);
}

double cpuSeconds(pid_t pid) {
    const auto fields = procFields(pid);
    if (fields.size() < 13) return NAN;
    // Clock ticks to seconds: 250 and 50 ticks at 100 a second give 3.
    return static_cast<double>(fields[11] + fields[12]) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentMiB(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return NAN;
}

ThreadRecord mainThread(pid_t pid) {
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    ThreadRecord record;
    int found = 0;
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);) {
        for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (!line.starts_with(field)) continue;
            record.switches +=
                std::strtol(line.c_str() + std::string_view(field).size(), nullptr, 10);
            ++found;
        }
    }
    // Its first field is the time on a processor, in nanoseconds.
    std::ifstream schedule(task + "/schedstat");
    double nanoseconds = 0;
    // Both counters must have been read, or a partial sum would pass for fewer switches.
    if (found != 2 || !(schedule >> nanoseconds)) {
        throw std::runtime_error("cannot read what the main thread of " + std::to_string(pid) +
                                 " did");
    }
    record.runMs = nanoseconds / 1e6;
    return record;
}

}  // namespace wordsearch::watcher
