/*
 * Counts minutes and seconds and writes them into labels added to the board; the count moves on
 * only when timer is called.
 */
#include "boards/clock.h"

#include <string>

namespace wordsearch {
namespace {

// The division keeps a leading zero: 7 gives "07" and 42 gives "42".
std::string twoDigits(int number) {
    return std::to_string(number / 10) + std::to_string(number % 10);
}

}  // namespace

Clock::Clock(Screen& board, const Layout::Header& header)
    : minutelabel(board.addLabel("00", header.textSize, white, header.minutes, header.clockZ)),
      secondlabel(board.addLabel("00", header.textSize, white, header.seconds, header.clockZ)),
      colonlabel(board.addLabel(":", header.textSize, white, header.colon, header.clockZ)) {}

void Clock::timer() {
    // After 59 the seconds wrap to 0 and carry into the minutes, so 00:59 is followed by 01:00.
    if (++seconds == 60) {
        seconds = 0;
        minutelabel.setText(std::string(" ").append(twoDigits(++minutes)));
    }
    secondlabel.setText(twoDigits(seconds));
}

void Clock::placeLabels(Point minutesPlace, Point colonPlace, Point secondsPlace) {
    minutelabel.setPosition(minutesPlace);
    colonlabel.setPosition(colonPlace);
    secondlabel.setPosition(secondsPlace);
}

}  // namespace wordsearch
