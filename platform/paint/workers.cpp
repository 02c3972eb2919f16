#include "platform/paint/workers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/assets.h"

namespace wordsearch {
namespace {

// Below the game's thread and the frame's workers, so that where cores are few a frame goes first.
constexpr int laterWorkNiceness = 10;

}  // namespace

Failure Failure::caught() {
    Failure failure;
    try {
        throw;
    } catch (const AssetError& error) {
        failure.kind_ = Kind::Asset;
        failure.what_ = error.what();
    } catch (const std::bad_alloc&) {
        failure.kind_ = Kind::Memory;
    } catch (const std::exception& error) {
        failure.what_ = error.what();
    } catch (...) {
        failure.what_ = "a job failed";
    }
    return failure;
}

void Failure::raise() const {
    switch (kind_) {
        case Kind::Asset: throw AssetError(what_);
        case Kind::Memory: throw std::bad_alloc();
        case Kind::Other: break;
    }
    throw std::runtime_error(what_);
}

Workers::Workers(unsigned count) try {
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
} catch (const std::system_error& error) {
    // Those that started are stopped and joined as the threads go.
    throw std::runtime_error(std::string("cannot start the threads that draw pictures: ") +
                             error.what());
}

Workers::~Workers() {
    stop();
    threads_.clear();
}

void Workers::stop() {
    {
        const std::scoped_lock lock(mutex_);
        stopped_ = true;
        for (auto& queue : queues_) queue.clear();
    }
    for (std::jthread& thread : threads_) thread.request_stop();
    idle_.notify_all();
}

void Workers::post(const std::shared_ptr<Task>& task, Priority priority) {
    {
        const std::scoped_lock lock(mutex_);
        if (stopped_) return;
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
