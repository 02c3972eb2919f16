/*
 * Shows the main menu: play replaces the scene with the level select, while help stays in this one
 * and lays its page over the menu.
 */
#include "shell/menuscene.h"

#include "engine/controller.h"
#include "shell/levels.h"

namespace wordsearch {

void menuscene::init() {
    loadAdd();
    addPicture(backdrop::menu, screenCentre, backgroundZ);
    addPlayButton();
    addButton("instructionbutton.png", at(2, 3), buttonZ, [this](Node& pressed) { help(pressed); });
    foresee({backdrop::help, backdrop::levels});
}

void menuscene::keyReleased() {
    Controller::instance().end();
}

void menuscene::addPlayButton() {
    addButton("playbutton.png", at(2, 2.2), buttonZ, play);
}

void menuscene::play(Node& /*pressed*/) {
    open(levels::scene);
}

void menuscene::help(Node& /*pressed*/) {
    addCover(backdrop::help, buttonZ);
    // The cover keeps touches from the first play button, so the page needs its own.
    addPlayButton();
}

}  // namespace wordsearch
