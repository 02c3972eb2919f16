#include "tests/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Counts down the allocations of this thread alone; the one that reaches zero fails.
thread_local long allocationsBeforeFailure = 0;

}  // namespace

// In a file of their own, so that the compiler cannot pair their bodies with its own allocator.
void* operator new(std::size_t size) {
    if (allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace wordsearch {

FailingAllocation::FailingAllocation(long count) {
    allocationsBeforeFailure = count;
}

FailingAllocation::~FailingAllocation() {
    allocationsBeforeFailure = 0;
}

bool FailingAllocation::came() {
    return allocationsBeforeFailure == 0;
}

}  // namespace wordsearch
