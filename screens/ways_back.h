// The ways from a board back to the two menus. The menus are made above the boards, so the shell
// hands their factories over at launch, before the first scene, and a board only follows them.
#pragma once

#include <memory>

#include "screens/screen.h"

namespace wordsearch {

struct WaysBack {
    SceneFactory mainMenu = nullptr;
    SceneFactory levelSelect = nullptr;
};

/// Set by the application delegate when it launches.
void setWaysBack(WaysBack ways);

/// The main menu, as the factory that the shell set makes it.
std::unique_ptr<Scene> mainMenu();
/// The level select, as the factory that the shell set makes it.
std::unique_ptr<Scene> levelSelect();

}  // namespace wordsearch
