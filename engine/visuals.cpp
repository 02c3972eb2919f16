#include "engine/visuals.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/controller.h"

namespace wordsearch {
namespace {

constexpr Point middle{0.5F, 0.5F};

// A label's box is also a touch target, so it is set in ems and not by the font's metrics: wide
// enough to hit an "I", and low enough that a diagonal drag clears the neighbouring letters.
constexpr float leastBoxWidth = 0.65F;
constexpr float boxHeight = 0.9F;

}  // namespace

Picture::Picture(std::string file) : file_(std::move(file)) {
    Assets& assets = Controller::instance().assets();
    setSize(assets.pictureSize(file_));
    ready_ = assets.hold(file_, Need::Shown);
    setAnchorPoint(middle);
}

void Picture::draw(Canvas& canvas) const {
    canvas.drawPicture(file_, size());
}

Label::Label(const std::string& text, Font font, Colour colour)
    : font_(std::move(font)), colour_(colour) {
    setText(text);
    setAnchorPoint(middle);
}

void Label::setText(const std::string& text) {
    text_ = text;
    const float width = Controller::instance().assets().textWidth(text_, font_);
    setSize({std::max(width, leastBoxWidth * font_.size), boxHeight * font_.size});
}

void Label::draw(Canvas& canvas) const {
    canvas.drawText(text_, font_, size().centre(), colour_);
}

void DrawNode::draw(Canvas& canvas) const {
    canvas.drawSegment(segment_, radius_, colour_);
}

}  // namespace wordsearch
