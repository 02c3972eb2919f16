// A few threads that decode and scale pictures away from the game's thread, for the painter alone.
// Work is of three kinds, served in this order, so that a frame never waits behind work for a
// later one.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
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

/// A handle on work handed to the workers. Dropping it before the work begins drops the work;
/// once under way, the work runs to its end unseen.
template <class Result>
class Job {
public:
    bool isDone() const {
        return result_.valid() &&
               result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    /// Waits until it is done, doing it on this thread if no worker has begun it, and throws what
    /// it threw.
    decltype(auto) get() const {
        if (task_->claim()) task_->run();
        return result_.get();
    }

private:
    friend class Workers;

    std::shared_ptr<Task> task_;
    std::shared_future<Result> result_;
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
        struct Work : Task {
            void run() override {
                task();
                if (afterwards) afterwards();
            }
            std::packaged_task<Result()> task;
            std::function<void()> afterwards;
        };
        auto task = std::make_shared<Work>();
        task->task = std::packaged_task<Result()>(std::move(work));
        task->afterwards = whenDone;
        Job<Result> job;
        job.result_ = task->task.get_future().share();
        job.task_ = task;
        post(task, priority);
        return job;
    }
    /// Returns once every job submitted so far is done or dropped, so that what they used can be
    /// measured.
    void waitUntilIdle();
    /// Drops the jobs not yet begun, takes no more, and lets each thread end with its job.
    void stop();

private:
    void post(const std::shared_ptr<Task>& task, Priority priority);
    /// Serves the first `kinds` of work, in the order of their priority.
    void work(const std::stop_token& stop, std::size_t kinds);

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::condition_variable idle_;
    int busy_ = 0;
    /// By priority. The handles own the jobs, so a dropped one is gone from here too.
    std::array<std::deque<std::weak_ptr<Task>>, 3> queues_;
    std::vector<std::jthread> threads_;
};

}  // namespace wordsearch
