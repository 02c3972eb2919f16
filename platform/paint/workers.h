// A few threads that carry out jobs in the order they were posted. The painter alone uses them,
// to decode and scale pictures away from the game's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace wordsearch {

class Workers {
public:
    explicit Workers(unsigned count);
    /// Jobs not yet begun are dropped; those under way are finished.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// An urgent job goes ahead of those that are not.
    void post(std::function<void()> job, bool urgent);
    /// Posts a job whose result is wanted later.
    template <class Job>
    auto submit(Job job, bool urgent) -> std::future<std::invoke_result_t<Job>> {
        auto task =
            std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
        auto result = task->get_future();
        post([task] { (*task)(); }, urgent);
        return result;
    }
    /// Carries out the jobs side by side, and returns once all are done. Throws what one threw.
    void runAll(std::vector<std::function<void()>> jobs);
    /// Returns once every job posted so far is done, so that what they use can be measured.
    void waitUntilIdle();

private:
    void work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::condition_variable idle_;
    int busy_ = 0;
    std::deque<std::function<void()>> urgent_;
    std::deque<std::function<void()>> later_;
    std::vector<std::jthread> threads_;
};

}  // namespace wordsearch
