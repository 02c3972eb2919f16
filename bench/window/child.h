// The programs that the watcher plays, each run as a child of its own: started with its output sent
// to a log, ended by its id, and looked at through /proc for its processor time and memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/window/timing.h"

namespace wordsearch::watcher {

// A process of ours, ended by its id.
class Child {
public:
    Child(const std::vector<std::string>& command, const std::string& log);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    pid_t pid() const { return pid_; }
    Instant started() const { return started_; }

    bool ended(std::chrono::milliseconds within);

    void stop();

private:
    pid_t pid_;
    int exit_;
    bool reaped_ = false;
    Instant started_;
};

// The processor time that a process has taken, in seconds.
double cpuSeconds(pid_t pid);

// The memory that a process holds in RAM, in MiB.
double residentMiB(pid_t pid);

}  // namespace wordsearch::watcher
