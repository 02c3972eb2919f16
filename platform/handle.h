// Ownership of the pointers that C libraries hand out.
#pragma once

#include <memory>

namespace wordsearch {

template <auto release>
struct Releaser {
    void operator()(auto* pointer) const { release(pointer); }
};

template <class T, auto release>
using Handle = std::unique_ptr<T, Releaser<release>>;

}  // namespace wordsearch
