/*
 * Extends the common board setup with the level select's backdrop, and fades to the level select
 * when a key is released.
 */
#include "boards/easy/easy.h"

#include "engine/controller.h"
#include "screens/ways_back.h"

namespace wordsearch {

void HelloWorld::init() {
    Board::init();
    foresee({backdrop::levels});
}

void HelloWorld::keyReleased() {
    constexpr std::chrono::milliseconds fadeToLevels{200};
    Controller::instance().fadeToScene(levelSelect(), fadeToLevels);
}

}  // namespace wordsearch
