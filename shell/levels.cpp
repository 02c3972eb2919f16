/*
 * Shows three difficulty buttons, and lays a panel of level buttons over them when one is pressed.
 * The panel is added to the same scene; only a level button or the released key leaves it.
 */
#include "shell/levels.h"

#include "engine/controller.h"
#include "shell/menuscene.h"

namespace wordsearch {
namespace {

constexpr std::chrono::milliseconds fadeToMenu{100};
// Indexed like the boards of a difficulty, which may not outnumber these places. The first stands
// at (384, 764), as 768 / 2 and 1024 / 1.34 give, and the last at (384, 297).
constexpr std::array levelButtonPlaces{at(2, 1.34), at(2, 1.58), at(2, 1.93), at(2, 2.48),
                                       at(2, 3.45)};

}  // namespace

void levels::init() {
    addPicture(backdrop::levels, screenCentre, backgroundZ);
    addButton("easy.png", at(2, 1.4), buttonZ, [this](Node& pressed) { easy(pressed); });
    addButton("medium.png", at(2, 1.7), buttonZ, [this](Node& pressed) { medium(pressed); });
    addButton("hard.png", at(2, 2.2), buttonZ, [this](Node& pressed) { hard(pressed); });
    foresee({backdrop::menu});
}

void levels::keyReleased() {
    Controller::instance().fadeToScene(menuscene::scene(), fadeToMenu);
}

void levels::easy(Node& /*pressed*/) {
    addPanel(boardsByDifficulty()[0], easyLayout);
}

void levels::medium(Node& /*pressed*/) {
    addPanel(boardsByDifficulty()[1], mediumLayout);
}

void levels::hard(Node& /*pressed*/) {
    addPanel(boardsByDifficulty()[2], hardLayout);
}

void levels::addPanel(const Difficulty& boards, const Layout& layout) {
    // The cover shares its z with the difficulty buttons, so it must go in after them and before
    // the level buttons.
    addCover(backdrop::levels, buttonZ);
    foresee({backdrop::board, layout.frame.file});
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Pictures count from 1 and boards from 0: board 0 shows "1.png".
        addButton(std::to_string(i + 1) + ".png", levelButtonPlaces[i], buttonZ,
                  [board = boards[i]](Node& /*pressed*/) { open(board); });
    }
}

}  // namespace wordsearch
