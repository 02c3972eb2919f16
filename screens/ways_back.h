// The ways from a board back to the two menus. The menus stand on a floor above the boards, so the
// game hands their factories over at launch, before the first scene, and a board only follows them.
#pragma once

#include <memory>

#include "screens/screen.h"

namespace wordsearch {

struct WaysBack {
    SceneFactory mainMenu = nullptr;
    SceneFactory levelSelect = nullptr;
};

/// Set once the game launches.
void setWaysBack(WaysBack ways);

/// The main menu, as the factory set at launch makes it.
std::unique_ptr<Scene> mainMenu();
/// The level select, as the factory set at launch makes it.
std::unique_ptr<Scene> levelSelect();

}  // namespace wordsearch
