/*
 * Turns the cells a drag passes through into one line. hit marks a cell as waiting, labeltouch
 * picks the direction, and linecreate joins what waits, the first cell becoming the anchor.
 * endDrag must come between drags, or the old anchor and joined cells would carry over.
 */
#include "boards/drag_stroke.h"

#include <cmath>

namespace wordsearch {
namespace {

// A drag has no direction until it is this far from its start in x or in y.
constexpr Point deadZoneReach{30, 30};

Point absolute(Point point) {
    return {std::abs(point.x), std::abs(point.y)};
}

}  // namespace

// Members are initialised in the order of their declaration, so cellpoint must stay declared ahead
// of the two flag vectors sized from it.
DragStroke::DragStroke(std::vector<Point> centres, HitOrder order)
    : order_(order),
      cellpoint(std::move(centres)),
      cellhit(cellpoint.size()),
      cellinline(cellpoint.size()) {}

std::optional<Segment> DragStroke::hit(int cell, Point movepoint) {
    // MarkFirst lets this very call join the cell. With MarkLast the cell is marked after the
    // joining, so it waits for a later hit, and a drag's first hit sets no anchor yet.
    if (order_ == HitOrder::MarkFirst) cellhit[cell] = true;

    std::optional<Segment> stroke;
    if (!anchorset) stroke = linecreate();
    if (anchorset && !cellinline[cell]) {
        if (const auto longer = labeltouch(movepoint)) stroke = longer;
    }

    if (order_ == HitOrder::MarkLast) cellhit[cell] = true;
    return stroke;
}

void DragStroke::endDrag() {
    anchorset = false;
    cellhit.assign(cellhit.size(), false);
    cellinline.assign(cellinline.size(), false);
}

DragStroke::Direction DragStroke::classify(Point movepoint) const {
    const auto [x, y] = absolute(movepoint);
    const Point startmin = absolute(startpoint - deadZoneReach);
    const Point startmax = absolute(startpoint + deadZoneReach);
    const bool level = startmin.y < y && y < startmax.y;
    const bool plumb = startmin.x < x && x < startmax.x;

    // The straight tests must precede the diagonal ones, which overlap them. From start (200, 300)
    // the bounds are 170 to 230 and 270 to 330: (250, 310) is Right, (250, 350) is RightUp.
    if (x > startmax.x && level) return Direction::Right;
    if (y > startmax.y && plumb) return Direction::Up;
    if (x < startmin.x && level) return Direction::Left;
    if (y < startmin.y && plumb) return Direction::Down;
    if (x > startmax.x && y < startmax.y) return Direction::RightDown;
    if (y > startmax.y && x < startmax.x) return Direction::UpLeft;
    if (x < startmin.x && y < startmax.y) return Direction::LeftDown;
    if (y > startmin.y && x > startmax.x) return Direction::RightUp;
    return Direction::None;
}

std::optional<Segment> DragStroke::labeltouch(Point movepoint) {
    const Direction heading = classify(movepoint);
    if (heading == Direction::None) return std::nullopt;
    direction = heading;
    return linecreate();
}

std::optional<Segment> DragStroke::linecreate() {
    std::optional<Segment> stroke;
    // If several cells wait, they are joined in index order, and the segment to the highest index
    // is the one returned.
    for (std::size_t cell = 0; cell < cellpoint.size(); ++cell) {
        if (!cellhit[cell] || cellinline[cell]) continue;
        cellinline[cell] = true;
        if (anchorset) {
            stroke = fun1(anchorpoint, cellpoint[cell]);
        } else {
            anchorset = true;
            anchorpoint = cellpoint[cell];
        }
    }
    return stroke;
}

Segment DragStroke::fun1(Point a, Point b) const {
    switch (direction) {
        case Direction::Right:
        // With a = (100, 300) and b = (260, 304) this gives (100, 304) to (260, 304), a level
        // line.
        case Direction::Left: return {{a.x, b.y}, b};
        case Direction::Up:
        case Direction::Down: return {{b.x, a.y}, b};
        default: return {a, b};
    }
}

}  // namespace wordsearch
