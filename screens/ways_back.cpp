/*
 * Keeps one pair of scene factories for the whole process and calls the matching one at each
 * request for a menu.
 */
#include "screens/ways_back.h"

#include <stdexcept>
#include <string>

namespace wordsearch {
namespace {

WaysBack waysBack;

std::unique_ptr<Scene> follow(SceneFactory way, const char* menu) {
    // Both ways start as null, so following one before setWaysBack throws here.
    if (!way) throw std::logic_error(std::string("the way back to the ") + menu + " is not set");
    return way();
}

}  // namespace

void setWaysBack(WaysBack ways) {
    waysBack = ways;
}

std::unique_ptr<Scene> mainMenu() {
    return follow(waysBack.mainMenu, "main menu");
}

std::unique_ptr<Scene> levelSelect() {
    return follow(waysBack.levelSelect, "level select");
}

}  // namespace wordsearch
