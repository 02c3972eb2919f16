// The nodes that show one thing each: a picture, a line of text, a stroke.
#pragma once

#include <string>

#include "engine/assets.h"
#include "engine/node.h"

namespace wordsearch {

/// A picture file, placed by its centre.
class Picture : public Node {
public:
    explicit Picture(std::string file);

private:
    void draw(Canvas& canvas) const override;

    std::string file_;
    PictureHold ready_;
};

/// One line of text, placed by the middle of its capitals.
class Label : public Node {
public:
    Label(const std::string& text, Font font, Colour colour);

    void setText(const std::string& text);

private:
    void draw(Canvas& canvas) const override;

    std::string text_;
    Font font_;
    Colour colour_;
};

/// One round-ended stroke.
class DrawNode : public Node {
public:
    DrawNode(Segment segment, float radius, Colour colour)
        : segment_(segment), radius_(radius), colour_(colour) {}

private:
    void draw(Canvas& canvas) const override;

    Segment segment_;
    float radius_;
    Colour colour_;
};

}  // namespace wordsearch
