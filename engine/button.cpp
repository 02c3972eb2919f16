/*
 * Turns a touch into a press of the child button, following one touch from its beginning to its
 * end.
 */
#include "engine/button.h"

#include "engine/controller.h"

namespace wordsearch {

ButtonGroup::ButtonGroup(std::unique_ptr<PictureButton> button)
    : button_(addChild(std::move(button))) {
    setPosition(Controller::instance().designSize().centre());
}

bool ButtonGroup::touchBegan(Point point) {
    if (touched_ || !button_.boundingBox().contains(point)) return false;
    touched_ = true;
    movedOff_ = false;
    return true;
}

void ButtonGroup::touchMoved(Point point) {
    // Set but not cleared here, so sliding back onto the button does not restore the press.
    if (!button_.boundingBox().contains(point)) movedOff_ = true;
}

void ButtonGroup::touchEnded(Point /*point*/) {
    touched_ = false;
    if (!movedOff_) button_.press();
}

}  // namespace wordsearch
