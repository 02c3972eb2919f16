/*
 * Each call looks its static Java method up by name and runs it only if the lookup finds one.
 */
#include "screens/ad_bridge.h"

#include "engine/host.h"

namespace {

void callActivity(const char* method) {
    const wordsearch::StaticMethod call =
        wordsearch::findStaticMethod({"game.quorvin.plumefarrowen/AppActivity", method, "()V"});
    if (call) call();
}

}  // namespace

void loadAdmobJNI() {
    callActivity("loadAdmobJNI");
}

void showAdmobJNI() {
    callActivity("showAdmobJNI");
}
