// Works out the stroke that follows a drag: from the first cell it joined to the latest.
#pragma once

#include <optional>
#include <vector>

#include "boards/level.h"

namespace wordsearch {

class DragStroke {
public:
    /// Cells go by their index in `centres`.
    DragStroke(std::vector<Point> centres, HitOrder order);

    void touchDown(Point point) { startpoint = point; }
    /// The finger is at `movepoint`, inside `cell`. Answers the new stroke, if it has changed.
    std::optional<Segment> hit(int cell, Point movepoint);
    void endDrag();

private:
    enum class Direction { None, Right, Up, Left, Down, RightDown, UpLeft, LeftDown, RightUp };

    Direction classify(Point movepoint) const;
    /// Takes the drag's direction and joins the waiting cells; near the start it does neither.
    std::optional<Segment> labeltouch(Point movepoint);
    /// Joins every waiting cell. The first of a drag becomes its anchor and draws nothing.
    std::optional<Segment> linecreate();
    /// The segment from the anchor `a` to the cell `b`, squared up to the drag's direction.
    Segment fun1(Point a, Point b) const;

    HitOrder order_;
    std::vector<Point> cellpoint;  ///< The centre of each cell.
    std::vector<bool> cellhit;     ///< The drag has been inside the cell.
    std::vector<bool> cellinline;  ///< The cell is joined. One that is only hit is waiting.
    Point startpoint;              ///< Where the latest finger went down.
    bool anchorset = false;        ///< The drag has its anchor cell.
    Point anchorpoint;             ///< The centre of that cell.
    Direction direction = Direction::None;  ///< Carries over from drag to drag.
};

}  // namespace wordsearch
