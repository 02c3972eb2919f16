#include "platform/paint/workers.h"

#include <exception>

namespace wordsearch {

Workers::Workers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this](const std::stop_token& stop) { work(stop); });
    }
}

Workers::~Workers() {
    for (std::jthread& thread : threads_) thread.request_stop();
    threads_.clear();
}

void Workers::post(std::function<void()> job, bool urgent) {
    {
        const std::scoped_lock lock(mutex_);
        (urgent ? urgent_ : later_).push_back(std::move(job));
    }
    posted_.notify_one();
}

void Workers::runAll(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    // The last job is this thread's own, which spares a handoff when there is only one.
    std::function<void()> own = std::move(jobs.back());
    jobs.pop_back();
    std::vector<std::future<void>> done;
    done.reserve(jobs.size());
    for (auto& job : jobs) done.push_back(submit(std::move(job), true));
    // The jobs may use what the caller holds, so every one is waited for even after a failure.
    std::exception_ptr failure;
    const auto keepFirstFailure = [&failure] {
        if (!failure) failure = std::current_exception();
    };
    try {
        own();
    } catch (...) {
        keepFirstFailure();
    }
    for (auto& each : done) {
        try {
            each.get();
        } catch (...) {
            keepFirstFailure();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Workers::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0 && urgent_.empty() && later_.empty(); });
}

void Workers::work(const std::stop_token& stop) {
    const auto any = [this] { return !urgent_.empty() || !later_.empty(); };
    std::unique_lock lock(mutex_);
    while (posted_.wait(lock, stop, any)) {
        auto& queue = urgent_.empty() ? later_ : urgent_;
        std::function<void()> job = std::move(queue.front());
        queue.pop_front();
        ++busy_;
        lock.unlock();
        job();
        job = nullptr;  // What it held goes before it counts as done.
        lock.lock();
        --busy_;
        idle_.notify_all();
    }
}

}  // namespace wordsearch
