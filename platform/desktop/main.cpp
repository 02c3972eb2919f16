#include "engine/application.h"
#include "platform/desktop/desktop.h"

int main() {
    wordsearch::startApplication();
    return wordsearch::runOnDesktop("/proc/self/exe");
}
