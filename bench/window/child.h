// The programs that the watcher plays, each run as a child of its own: started with its output sent
// to a log, on one processor if asked, ended by its id, and looked at through /proc for its
// processor time, its memory and how often its main thread wakes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/window/timing.h"

namespace wordsearch::watcher {

// A process of ours, ended by its id.
class Child {
public:
    // With a `core`, the program and every thread it starts run on that processor alone.
    Child(const std::vector<std::string>& command, const std::string& log,
          std::optional<int> core = {});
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

// What a process's main thread has done since it started: how often it stopped running, of its own
// accord or put aside for another, and how long it has run on a processor.
struct ThreadRecord {
    long switches = 0;
    double runMs = 0;
};
ThreadRecord mainThread(pid_t pid);

}  // namespace wordsearch::watcher
