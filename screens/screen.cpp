/*
 * Builds a screen out of child nodes and moves between screens. Each helper that adds something
 * makes the node, hands it to the layer and then places it; the references returned are for
 * adjusting nodes that the screen keeps.
 */
#include "screens/screen.h"

#include "engine/controller.h"
#include "screens/ad_bridge.h"

namespace wordsearch {

void Screen::addPicture(const std::string& file, Point place, int z) {
    addChild(std::make_unique<Picture>(file), z).setPosition(place);
}

ButtonGroup& Screen::addButton(const std::string& file, Point place, int z,
                               PictureButton::Handler handler) {
    auto button = std::make_unique<PictureButton>(file, std::move(handler));
    button->setPosition(place);
    // The button already carries the place, so moving the group off the origin would shift it
    // twice.
    ButtonGroup& group = addChild(std::make_unique<ButtonGroup>(std::move(button)), z);
    group.setPosition({0, 0});
    return group;
}

void Screen::addCover(const std::string& file, int z) {
    addButton(file, screenCentre, z, non);
}

Label& Screen::addLabel(const std::string& text, float size, Colour colour, Point place, int z) {
    Label& label = addChild(std::make_unique<Label>(text, Font{labelTypeface, size}, colour), z);
    label.setPosition(place);
    return label;
}

void Screen::foresee(std::initializer_list<const char*> pictures) {
    Assets& assets = Controller::instance().assets();
    // Holds are only added here, so a later call keeps what an earlier one readied.
    for (const char* picture : pictures) foreseen_.push_back(assets.hold(picture, Need::Foreseen));
}

void Screen::open(SceneFactory scene) {
    // The new scene is made before the current one is replaced, so a factory that throws leaves
    // the current one standing.
    Controller::instance().replaceScene(scene());
}

void Screen::loadAdd() {
    loadAdmobJNI();
}

void Screen::showIntertitialFinish() {
    showAdmobJNI();
}

}  // namespace wordsearch
