#include "platform/paint/workers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <span>

namespace wordsearch {
namespace {

// Below the game's thread and the frame's workers, so that where cores are few a frame goes first.
constexpr int laterWorkNiceness = 10;

}  // namespace

Workers::Workers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this](const std::stop_token& stop) {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), laterWorkNiceness);
            work(stop, queues_.size());
        });
    }
    // Work for the frame is shared with the game's thread, which does its share as it waits.
    for (unsigned i = 1; i < count; ++i) {
        threads_.emplace_back([this](const std::stop_token& stop) { work(stop, 1); });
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
    posted_.notify_all();  // Not every thread serves every kind.
}

void Workers::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        return busy_ == 0 && std::ranges::all_of(queues_, &decltype(queues_)::value_type::empty);
    });
}

void Workers::work(const std::stop_token& stop, std::size_t kinds) {
    std::unique_lock lock(mutex_);
    const auto served = std::span(queues_).first(kinds);
    const auto queued = [served] {
        return std::ranges::find_if_not(served, &decltype(queues_)::value_type::empty);
    };
    // Woken by the stop, the wait answers whether work is queued; that work is dropped.
    while (posted_.wait(lock, stop, [&] { return queued() != served.end(); }) &&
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
