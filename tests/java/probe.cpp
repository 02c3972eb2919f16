// Makes requests through the real lookup, all within one native call as the game does.
#include "platform/java/lookup.h"

using namespace wordsearch;

extern "C" JNIEXPORT void Java_Probe_request(JNIEnv* env, jclass /*type*/) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const auto call = [lookup = javaMethodLookup(*vm)](const char* type, const char* method) {
        if (const StaticMethod found = lookup({type, method, "()V"})) found();
    };
    constexpr auto activity = "game.quorvin.plumefarrowen/AppActivity";
    // Far more rounds than the checked JVM allows local references.
    for (int round = 0; round < 200; ++round) {
        call("no.such/Class", "absent");
        call(activity, "loadAdmobJNI");
        call(activity, "absent");
        call("Probe", "fail");
        call(activity, "showAdmobJNI");
    }
}
