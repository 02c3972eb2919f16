// The time that a board has been played, in the three labels that show it.
#pragma once

#include "boards/layout.h"

namespace wordsearch {

class Clock {
public:
    /// Adds the labels to the board.
    Clock(Screen& board, const Layout::Header& header);

    /// One second has passed.
    void timer();
    void placeLabels(Point minutesPlace, Point colonPlace, Point secondsPlace);

private:
    int minutes = 0;
    int seconds = 0;
    Label& minutelabel;
    Label& secondlabel;
    Label& colonlabel;
};

}  // namespace wordsearch
