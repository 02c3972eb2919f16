// Finds and calls static Java methods so that the caller has nothing to release or to check.
#pragma once

#include <jni.h>

#include "engine/host.h"

namespace wordsearch {

constexpr jint jniVersion = JNI_VERSION_1_6;

/// Looks anew at every call, on the calling thread, which the JVM must know. What it finds may be
/// kept and called on any thread. A failure is logged and leaves no exception.
MethodLookup javaMethodLookup(JavaVM& vm);

}  // namespace wordsearch
