// A picture that can be pressed, and the group that takes its touches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/visuals.h"

namespace wordsearch {

class PictureButton : public Picture {
public:
    using Handler = std::function<void(Node& pressed)>;

    PictureButton(std::string file, Handler handler)
        : Picture(std::move(file)), handler_(std::move(handler)) {}

    void press() { handler_(*this); }

private:
    Handler handler_;
};

/// Takes a touch that begins in its button's rectangle, transparent parts included, and presses
/// the button when the touch ends, unless it moved off the button on the way. Each move is tested
/// against where the button then stands, so a still finger keeps a sliding button. It follows one
/// touch at a time: a second finger is left to what lies beneath. A new group stands at the centre
/// of the design area, and its button is placed relative to it.
class ButtonGroup : public Node {
public:
    explicit ButtonGroup(std::unique_ptr<PictureButton> button);

private:
    bool touchBegan(Point point) override;
    void touchMoved(Point point) override;
    void touchEnded(Point point) override;

    PictureButton& button_;
    bool touched_ = false;
    bool movedOff_ = false;
};

}  // namespace wordsearch
