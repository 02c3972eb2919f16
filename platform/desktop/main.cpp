#include "engine/application.h"
#include "platform/desktop/desktop.h"

int main() {
    wordsearch::startApplication(nullptr);
    return wordsearch::runOnDesktop("/proc/self/exe");
}
