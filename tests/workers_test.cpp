// The threads that decode and scale pictures: in what order they serve, and what they leave undone.
#include <latch>

#include "tests/game_test.h"

namespace wordsearch {
namespace {

// Records the order in which jobs ran.
struct Ran {
    std::function<bool()> as(char name) {
        return [this, name] {
            const std::scoped_lock lock(mutex);
            order += name;
            return true;
        };
    }
    std::string seen() {
        const std::scoped_lock lock(mutex);
        return order;
    }

    std::mutex mutex;
    std::string order;
};

TEST(Workers, ServeTheFrameFirstThenWhatIsShownThenWhatIsForeseen) {
    Workers workers(1);
    Gate gate;
    const Job<bool> busy = gate.hold(workers);
    Ran ran;
    const Job<bool> foreseen = workers.submit(ran.as('F'), Priority::Foreseen);
    const Job<bool> shown = workers.submit(ran.as('S'), Priority::Shown);
    const Job<bool> frame = workers.submit(ran.as('R'), Priority::Frame);
    gate.open();
    workers.waitUntilIdle();
    EXPECT_EQ(ran.seen(), "RSF");
}

// While every worker is busy, a frame does its own work rather than wait behind theirs.
TEST(Workers, AFrameNeverWaitsForBusyWorkers) {
    Workers workers(2);
    Gate gate;
    const Job<bool> first = gate.hold(workers, Priority::Foreseen);
    const Job<bool> second = gate.hold(workers, Priority::Shown);
    ASSERT_TRUE(gate.awaitHeld(2));
    Ran ran;
    std::vector<Job<bool>> frame;
    for (const char name : {'a', 'b', 'c'})
        frame.push_back(workers.submit(ran.as(name), Priority::Frame));
    for (const Job<bool>& job : frame) job.get();
    std::string seen = ran.seen();
    std::ranges::sort(seen);
    EXPECT_EQ(seen, "abc") << "done by the frame's own worker and this thread";
    EXPECT_FALSE(first.isDone() || second.isDone()) << "while the busy workers were still busy";
    gate.open();
}

TEST(Workers, DropWhatHasNotBegunWhenItsHandleGoesOrTheyStop) {
    auto workers = std::make_unique<Workers>(1);
    Gate gate;
    const Job<bool> busy = gate.hold(*workers);
    ASSERT_TRUE(gate.awaitHeld(1));
    Ran ran;
    workers->submit(ran.as('d'), Priority::Shown);  // The handle goes at once.
    const Job<bool> kept = workers->submit(ran.as('k'), Priority::Shown);
    workers->stop();
    gate.open();
    const Job<bool> late = workers->submit(ran.as('l'), Priority::Shown);
    workers->waitUntilIdle();  // Would wait for ever for a late job that no worker will take.
    workers.reset();
    EXPECT_EQ(ran.seen(), "") << "neither a dropped job nor a queued one runs as the workers end";
    EXPECT_TRUE(busy.isDone()) << "the job under way is finished";
    EXPECT_FALSE(kept.isDone());
    late.get();
    EXPECT_EQ(ran.seen(), "l") << "what comes after the stop is done by whoever waits for it";
}

TEST(Workers, AJobThatFailedThrowsForWhoeverWaits) {
    Workers workers(1);
    const Job<bool> failing = workers.submit<bool>(
        []() -> bool { throw AssetError("file", "damaged"); }, Priority::Shown);
    EXPECT_THROW(failing.get(), AssetError);
    EXPECT_THROW(failing.get(), AssetError);
}

}  // namespace
}  // namespace wordsearch
