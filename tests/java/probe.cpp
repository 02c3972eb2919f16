// Makes requests through the real lookup, within one native call as the game does, and through
// the game's own calls for advertisements.
#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/java/lookup.h"

using namespace wordsearch;

namespace {

constexpr auto activity = "game.quorvin.plumefarrowen/AppActivity";

}  // namespace

extern "C" JNIEXPORT void Java_Probe_request(JNIEnv* env, jclass /*type*/) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const MethodLookup lookup = javaMethodLookup(*vm);
    const auto call = [&lookup](const char* type, const char* method) {
        if (const StaticMethod found = lookup({type, method, "()V"})) found();
    };
    // Far more rounds than the checked JVM allows local references.
    for (int round = 0; round < 200; ++round) {
        call("no.such/Class", "absent");
        call(activity, "loadAdmobJNI");
        call(activity, "absent");
        call("Probe", "fail");
        call(activity, "showAdmobJNI");
    }

    // What was found is kept, called and let go on a thread that the JVM does not know, which
    // cannot look for itself.
    std::thread([kept = lookup({activity, "loadAdmobJNI", "()V"}), &lookup]() mutable {
        kept();
        kept = nullptr;
        if (lookup({activity, "showAdmobJNI", "()V"})) throw std::logic_error("found unattached");
    }).join();
}

extern "C" JNIEXPORT void Java_Probe_requestThroughTheGame(JNIEnv* env, jclass /*type*/,
                                                           jstring path) {
    const char* library = env->GetStringUTFChars(path, nullptr);
    void* game = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    env->ReleaseStringUTFChars(path, library);
    if (!game) {
        std::fputs(dlerror(), stderr);
        return;
    }
    for (const char* request : {"loadAdmobJNI", "showAdmobJNI"}) {
        reinterpret_cast<void (*)()>(dlsym(game, request))();
    }
    dlclose(game);
}
