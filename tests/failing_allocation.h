// Makes an allocation of this thread fail at will, as it would short of memory. A program that
// links it has its own operator new.
#pragma once

namespace wordsearch {

/// Fails the `count`th allocation that this thread makes from here on, until it goes.
class FailingAllocation {
public:
    explicit FailingAllocation(long count);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    /// Whether the failure came.
    static bool came();
};

}  // namespace wordsearch
