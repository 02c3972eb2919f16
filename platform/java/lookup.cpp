#include "platform/java/lookup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"

namespace wordsearch {
namespace {

StaticMethod fail(JNIEnv& env, const std::string& message) {
    env.ExceptionClear();
    logLine("java", message);
    return nullptr;
}

StaticMethod find(JNIEnv& env, const MethodName& name) {
    std::string path = name.className;
    std::ranges::replace(path, '.', '/');
    jclass found = env.FindClass(path.c_str());
    if (!found) return fail(env, "cannot find class " + path);
    // The whole game is one native call, so the JVM would never release the reference itself.
    const std::shared_ptr<_jclass> owner(found, [&env](jclass type) { env.DeleteLocalRef(type); });

    const std::string title = path + '.' + name.method;
    jmethodID method = env.GetStaticMethodID(found, name.method, name.signature);
    if (!method) return fail(env, "cannot find method " + title);

    return [&env, owner, method, title] {
        env.CallStaticVoidMethod(owner.get(), method);
        if (!env.ExceptionCheck()) return;
        env.ExceptionDescribe();
        fail(env, "exception in " + title);
    };
}

}  // namespace

MethodLookup javaMethodLookup(JavaVM& vm) {
    return [&vm](const MethodName& name) -> StaticMethod {
        void* env = nullptr;
        if (vm.GetEnv(&env, jniVersion) == JNI_OK) return find(*static_cast<JNIEnv*>(env), name);
        logLine("java", "this thread is not attached to the JVM");
        return nullptr;
    };
}

}  // namespace wordsearch
