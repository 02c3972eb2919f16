// A few threads that take work off the game's thread: decoding and scaling the painter's pictures,
// converting frames for a screen whose pixels SDL does not make, and at start checking the shipped
// files, which reads each of them whole. The label font is read on a thread of its own (see
// AssetFolder). Work is of three kinds, served in this order, so that a frame never waits behind
// work for a later one.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace wordsearch {

enum class Priority {
    Frame,     ///< What the frame being painted now waits for.
    Shown,     ///< What a screen that has been made shows.
    Foreseen,  ///< What a screen a tap away would show.
};

/// Work as the workers queue it: done once, by a worker or by whoever waits for it first.
struct Task {
    virtual ~Task() = default;
    virtual void run() = 0;
    /// Whether the caller may run it: no one has begun it yet.
    bool claim() { return !begun.exchange(true); }

    std::atomic<bool> begun = false;
};

/// What a job threw, in words, for whoever waits to throw anew on its own thread. The runtime
/// counts an exception's holders out of the thread sanitizer's sight, so one object thrown on a
/// worker and caught on another thread would be freed by whichever let go last, unseen.
class Failure {
public:
    /// Of the exception being handled.
    static Failure caught();
    [[noreturn]] void raise() const;

private:
    enum class Kind { Asset, Memory, Other };
    Kind kind_ = Kind::Other;
    std::string what_;
};

/// A job's work and what came of it.
template <class Result>
struct Work : Task {
    void run() override {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                result.emplace(work());
            }
        } catch (...) {
            failure = Failure::caught();
        }
        work = nullptr;  // What it held goes before it counts as done.
        done.set_value();
        if (afterwards) afterwards();
    }

    std::function<Result()> work;
    std::function<void()> afterwards;
    std::promise<void> done;
    std::shared_future<void> isDone = done.get_future().share();
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    std::optional<Failure> failure;
};

/// A handle on work handed to the workers. Dropping it before the work begins drops the work;
/// once under way, the work runs to its end unseen.
template <class Result>
class Job {
public:
    bool isDone() const {
        return work_ &&
               work_->isDone.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /// Waits until it is done, doing it on this thread if no worker has begun it, and throws what
    /// it threw.
    decltype(auto) get() const {
        if (work_->claim()) work_->run();
        work_->isDone.wait();
        if (work_->failure) work_->failure->raise();
        if constexpr (!std::is_void_v<Result>) return std::as_const(*work_->result);
    }
    /// Drops it if no one has begun it, and otherwise waits until it ends, whatever came of it:
    /// for work that writes into what the caller is about to free.
    void settle() const noexcept {
        if (work_ && !work_->claim()) work_->isDone.wait();
    }

private:
    friend class Workers;

    std::shared_ptr<Work<Result>> work_;
};

/// Jobs that write side by side into what their owner frees next, such as the bands of a picture
/// being scaled or of a frame being converted: however they go, by their end or by a throw, those
/// under way are waited for first, and those not begun are dropped.
template <class Result>
struct Bands {
    Bands() = default;
    Bands(Bands&&) noexcept = default;
    Bands& operator=(Bands&&) = delete;
    ~Bands() {
        for (const Job<Result>& band : jobs) band.settle();
    }
    std::vector<Job<Result>> jobs;
};

class Workers {
public:
    /// `count` threads for any work, and one fewer for frame work alone.
    explicit Workers(unsigned count);
    /// Stops, and waits for the jobs under way.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// `whenDone` is called on the thread that did the work, once it is done.
    template <class Result>
    Job<Result> submit(std::function<Result()> work, Priority priority,
                       const std::function<void()>& whenDone = {}) {
        Job<Result> job;
        job.work_ = std::make_shared<Work<Result>>();
        job.work_->work = std::move(work);
        job.work_->afterwards = whenDone;
        post(job.work_, priority);
        return job;
    }
    /// Returns once every job submitted so far is done or dropped, so that what they used can be
    /// measured.
    void waitUntilIdle();
    /// Drops the jobs not yet begun, and lets each thread end with its job. What is submitted
    /// after is done only by whoever waits for it.
    void stop();

private:
    void post(const std::shared_ptr<Task>& task, Priority priority);
    /// Serves the first `kinds` of work, in the order of their priority.
    void work(const std::stop_token& stop, std::size_t kinds);

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::condition_variable idle_;
    int busy_ = 0;
    bool stopped_ = false;
    /// By priority. The handles own the jobs, so a dropped one is gone from here too.
    std::array<std::deque<std::weak_ptr<Task>>, 3> queues_;
    std::vector<std::jthread> threads_;
};

}  // namespace wordsearch
