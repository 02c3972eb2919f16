// A few threads that decode and scale pictures away from the game's thread, for the painter alone.
// Work is of three kinds, served in this order, so that a frame never waits behind work for a
// later one.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace wordsearch {

enum class Priority {
    Frame,     ///< What the frame being painted now waits for.
    Shown,     ///< What a screen that has been made shows.
    Foreseen,  ///< What a screen a tap away would show.
};

/// Work as the workers queue it: done once, by a worker or by whoever waits for it first.
class Task {
public:
    /// `whenDone` is called on the thread that did the work, once it counts as done.
    explicit Task(std::function<void()> whenDone) : whenDone_(std::move(whenDone)) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    /// Does the work, unless someone has begun it already; then waits until it is done.
    void runOrWait();
    /// Does the work and answers true, unless someone has begun it already.
    bool tryRun();
    bool isDone() const { return done_; }

private:
    virtual void run() noexcept = 0;

    std::function<void()> whenDone_;
    std::atomic<bool> begun_ = false;
    std::atomic<bool> done_ = false;
    std::mutex mutex_;
    std::condition_variable finished_;
};

/// A handle on work submitted to the workers. Dropping the handle before the work begins drops
/// the work; once under way, it runs to its end unseen.
template <class Result>
class Job {
public:
    Job() = default;

    explicit operator bool() const { return task_ != nullptr; }
    bool isDone() const { return task_ && task_->isDone(); }
    /// Waits until it is done, doing it on this thread if no worker has begun it, and throws what
    /// it threw.
    const Result& get() const {
        task_->runOrWait();
        if (task_->failure) std::rethrow_exception(task_->failure);
        return *task_->result;
    }

private:
    friend class Workers;

    struct Work : Task {
        Work(std::function<Result()> work, std::function<void()> whenDone)
            : Task(std::move(whenDone)), work(std::move(work)) {}
        void run() noexcept override {
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            work = nullptr;  // What it held goes before it counts as done.
        }

        std::function<Result()> work;
        std::optional<Result> result;
        std::exception_ptr failure;
    };

    std::shared_ptr<Work> task_;
};

class Workers {
public:
    explicit Workers(unsigned count);
    /// Stops, and waits for the jobs under way.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    template <class Result>
    Job<Result> submit(std::function<Result()> work, Priority priority,
                       std::function<void()> whenDone = {}) {
        Job<Result> job;
        job.task_ =
            std::make_shared<typename Job<Result>::Work>(std::move(work), std::move(whenDone));
        post(job.task_, priority);
        return job;
    }
    /// Does the jobs side by side as frame work, this thread among the workers, and returns once
    /// all are done. Throws what one threw.
    void runAll(const std::vector<std::function<void()>>& jobs);
    /// Returns once every job submitted so far is done or dropped, so that what they use can be
    /// measured.
    void waitUntilIdle();
    /// Drops the jobs not yet begun, takes no more, and lets each thread end with its job.
    void stop();

private:
    void post(const std::shared_ptr<Task>& task, Priority priority);
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::condition_variable idle_;
    int busy_ = 0;
    /// By priority. The handles own the jobs, so a dropped one is gone from here too.
    std::array<std::deque<std::weak_ptr<Task>>, 3> queues_;
    std::vector<std::jthread> threads_;
};

}  // namespace wordsearch
