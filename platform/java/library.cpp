// What the JVM calls: the load handler and the activity's native methods.
#include <dlfcn.h>

#include <cstdlib>
#include <exception>

#include "engine/application.h"
#include "engine/log.h"
#include "platform/desktop/desktop.h"
#include "platform/java/lookup.h"

using namespace wordsearch;

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    void* env = nullptr;
    if (vm->GetEnv(&env, jniVersion) != JNI_OK) return JNI_ERR;
    try {
        setMethodLookup(javaMethodLookup(*vm));
        startApplication();
        return jniVersion;
    } catch (const std::exception& failure) {
        logLine("error", failure.what());
        return JNI_ERR;
    }
}

JNIEXPORT jint Java_game_quorvin_plumefarrowen_AppActivity_play(JNIEnv* /*env*/, jclass /*type*/) {
    // The assets lie near this library, not near the java program.
    Dl_info library{};
    if (dladdr(&jniVersion, &library) == 0 || !library.dli_fname) {
        logLine("error", "cannot find where the game's library lies");
        return EXIT_FAILURE;
    }
    return runOnDesktop(library.dli_fname);
}

JNIEXPORT void Java_game_quorvin_plumefarrowen_AppActivity_quit(JNIEnv* /*env*/, jclass /*type*/) {
    requestQuit();
}

}  // extern "C"
