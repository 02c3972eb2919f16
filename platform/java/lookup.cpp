/*
 * Turns a Java class, method name and signature into a callable that runs the static method. The
 * lookup works on the calling thread and resolves class and method once; the callable then gets an
 * environment for whichever thread runs it. Failed lookups give a null callable, so callers test
 * it before calling. The JavaVM is held by reference throughout and must outlive both.
 */
#include "platform/java/lookup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"

namespace wordsearch {
namespace {

// Clears the pending exception first, since most JNI calls are forbidden while one is pending.
StaticMethod fail(JNIEnv& env, const std::string& message) {
    env.ExceptionClear();
    logLine("java", message);
    return nullptr;
}

// The calling thread's environment; a thread that the JVM does not know is attached meanwhile.
class ThreadEnvironment {
public:
    explicit ThreadEnvironment(JavaVM& vm) : vm_(vm) {
        void* env = nullptr;
        const jint state = vm.GetEnv(&env, jniVersion);
        if (state == JNI_EDETACHED) attached_ = vm.AttachCurrentThread(&env, nullptr) == JNI_OK;
        // Stays null if attaching failed or the version is unsupported, so users test get() first.
        if (state == JNI_OK || attached_) env_ = static_cast<JNIEnv*>(env);
    }
    ThreadEnvironment(const ThreadEnvironment&) = delete;
    ThreadEnvironment& operator=(const ThreadEnvironment&) = delete;
    ~ThreadEnvironment() {
        // Only the object that attached the thread detaches it: one nested inside finds JNI_OK and
        // leaves the thread alone.
        if (attached_) vm_.DetachCurrentThread();
    }

    JNIEnv* get() const { return env_; }

private:
    JavaVM& vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Good on any thread, so that what is found may be kept; let go on whichever thread drops it last.
using GlobalClass = std::shared_ptr<_jclass>;

GlobalClass keep(JavaVM& vm, JNIEnv& env, jclass type) {
    return {static_cast<jclass>(env.NewGlobalRef(type)), [&vm](jclass kept) {
                const ThreadEnvironment thread(vm);
                if (thread.get()) thread.get()->DeleteGlobalRef(kept);
            }};
}

StaticMethod find(JavaVM& vm, JNIEnv& env, const MethodName& name) {
    std::string path = name.className;
    // FindClass wants slashes: "java.lang.String" becomes "java/lang/String".
    std::ranges::replace(path, '.', '/');
    // The whole game is one native call, so the JVM would never release the reference itself.
    const auto release = [&env](jclass type) { env.DeleteLocalRef(type); };
    const std::unique_ptr<_jclass, decltype(release)> found(env.FindClass(path.c_str()), release);
    if (!found) return fail(env, "cannot find class " + path);

    const std::string title = path + '.' + name.method;
    jmethodID method = env.GetStaticMethodID(found.get(), name.method, name.signature);
    if (!method) return fail(env, "cannot find method " + title);
    const GlobalClass type = keep(vm, env, found.get());
    if (!type) return fail(env, "cannot keep class " + path);

    // The captured type keeps the class from being unloaded, which would make the method ID
    // invalid.
    return [&vm, type, method, title] {
        const ThreadEnvironment thread(vm);
        JNIEnv* const env = thread.get();
        if (!env) {
            logLine("java", "cannot attach this thread to the JVM");
            return;
        }
        env->CallStaticVoidMethod(type.get(), method);
        if (!env->ExceptionCheck()) return;
        // Prints the stack trace, so it must come before fail() clears the exception.
        env->ExceptionDescribe();
        fail(*env, "exception in " + title);
    };
}

}  // namespace

MethodLookup javaMethodLookup(JavaVM& vm) {
    return [&vm](const MethodName& name) -> StaticMethod {
        void* env = nullptr;
        if (vm.GetEnv(&env, jniVersion) != JNI_OK) {
            logLine("java", "this thread is not attached to the JVM");
            return nullptr;
        }
        return find(vm, *static_cast<JNIEnv*>(env), name);
    };
}

}  // namespace wordsearch
