#include "platform/paint/workers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

namespace wordsearch {
namespace {

// Below the game's thread, so that where cores are few a frame's own work goes first.
constexpr int workerNiceness = 10;

}  // namespace

Workers::Workers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this](const std::stop_token& stop) {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), workerNiceness);
            work(stop);
        });
    }
}

Workers::~Workers() {
    stop();
    threads_.clear();
}

void Workers::stop() {
    {
        const std::scoped_lock lock(mutex_);
        for (auto& queue : queues_) queue.clear();
    }
    for (std::jthread& thread : threads_) thread.request_stop();
    idle_.notify_all();
}

void Workers::post(const std::shared_ptr<Task>& task, Priority priority) {
    {
        const std::scoped_lock lock(mutex_);
        queues_.at(static_cast<std::size_t>(priority)).push_back(task);
    }
    posted_.notify_one();
}

void Workers::runAll(const std::vector<std::function<void()>>& jobs) {
    std::vector<Job<void>> posted;
    for (const auto& job : jobs) posted.push_back(submit<void>(job, Priority::Frame));
    // The jobs may use what the caller holds, so every one is waited for even after a failure.
    std::exception_ptr failure;
    for (const Job<void>& job : posted) {
        try {
            job.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Workers::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        return busy_ == 0 && std::ranges::all_of(queues_, &decltype(queues_)::value_type::empty);
    });
}

void Workers::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    const auto queued = [this] {
        return std::ranges::find_if_not(queues_, &decltype(queues_)::value_type::empty);
    };
    // Woken by the stop, the wait answers whether work is queued; that work is dropped.
    while (posted_.wait(lock, stop, [&] { return queued() != queues_.end(); }) &&
           !stop.stop_requested()) {
        std::shared_ptr<Task> task = queued()->front().lock();  // None if it was dropped.
        queued()->pop_front();
        if (task && task->claim()) {
            ++busy_;
            lock.unlock();
            task->run();
            task = nullptr;  // What it held goes before it counts as done.
            lock.lock();
            --busy_;
        }
        idle_.notify_all();
    }
}

}  // namespace wordsearch
