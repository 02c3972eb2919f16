#!/usr/bin/env bash
# lost_window_test.sh CASE GAME ASSETS: what the desktop does to the window on the main menu, and
# how the game takes it. CASE is one of:
#   destroyed  another program destroys the window: the game ends with one line, and 1
#   killed     another program closes the game's connection to the display: the same
#   grown      the window is grown past the largest frame: the game shrinks it and plays on
#   shallow    the screen has 16-bit colour: the game says what it cannot draw, and ends with 1
set -euo pipefail
case=$1 game=$2 assets=$3
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# endsWith STATUS LINE: the game ended with that status, and that line is the last it wrote, with
# none of Xlib's own before it.
endsWith() {
  local status=0
  wait "$pid" || status=$?
  cat "$scratch/err"
  ((status == $1)) || { echo "ended with $status, not $1" && exit 1; }
  [[ $(tail -n 1 "$scratch/err") == "$2" ]]
  ! grep -q 'X Error\|XIO\|request' "$scratch/err"
}

depth=24
[[ $case == shallow ]] && depth=16
openDisplay "$depth"
timeout -k 10 100 "$game" 2>"$scratch/err" &
pid=$!
if [[ $case == shallow ]]; then
  endsWith 1 "error: the window's pixel format, SDL_PIXELFORMAT_RGB565, is not one the painter draws"
  exit
fi

await xdotool search --onlyvisible --name '^Word Search$' windowmove 0 0 windowfocus
window=$(xdotool search --onlyvisible --name '^Word Search$')
await shows playbutton.png 384 559
case $case in
  destroyed)
    xdotool windowclose "$window"
    endsWith 1 "error: the window was destroyed by another program"
    ;;
  killed)
    xdotool windowkill "$window"
    endsWith 1 "error: the connection to the display was lost"
    ;;
  grown)
    xdotool windowsize "$window" 30000 30000
    await bash -c "xwininfo -id $window | grep -q 'Width: 16384'"
    xdotool key space
    wait "$pid"
    ;;
  *) echo "no such case: $case" && exit 2 ;;
esac
