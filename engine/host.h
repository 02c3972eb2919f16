// Calls from the game into the program that hosts it, where there is one.
#pragma once

#include <functional>

namespace wordsearch {

struct MethodName {
    const char* className;
    const char* method;
    const char* signature;
};

/// A static method without arguments or result, which may be kept and called on any thread. Empty
/// if it was not found.
using StaticMethod = std::function<void()>;
using MethodLookup = std::function<StaticMethod(const MethodName&)>;

/// The platform says how its host's methods are found. Until it does, none is.
void setMethodLookup(MethodLookup lookup);

StaticMethod findStaticMethod(const MethodName& name);

}  // namespace wordsearch
