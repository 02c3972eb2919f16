#include "boards/easy/easy.h"

#include "engine/controller.h"
#include "shell/levels.h"

namespace wordsearch {

void HelloWorld::init() {
    Board::init();
    foresee({backdrop::levels});
}

void HelloWorld::keyReleased() {
    constexpr std::chrono::milliseconds fadeToLevels{200};
    Controller::instance().fadeToScene(levels::scene(), fadeToLevels);
}

}  // namespace wordsearch
