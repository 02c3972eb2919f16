#!/usr/bin/env bash
# lost_window_test.sh CASE GAME ASSETS CUT: what the desktop does to the window, and how the game
# takes it. CASE is one of:
#   destroyed  another program destroys the window, on the main menu, the level select and a board:
#              each time the game ends with one line, and 1
#   killed     another program closes the game's connection to the display: the same
#   cut        the connection goes as the game writes to it, its clock ticking on a board (CUT is
#              tests/window/cut_connection.cpp): the same
#   grown      the window is grown past the largest frame: the game shrinks it and plays on
set -euo pipefail
case=$1 game=$2 assets=$3 cut=$4
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# endsWith STATUS LINE: the game ended with that status, and that line is the last it wrote, with
# none of Xlib's own before it.
endsWith() {
  local status=0
  endOf "$pid" || status=$?
  cat "$scratch/err"
  ((status == $1)) || { echo "ended with $status, not $1" && exit 1; }
  [[ $(tail -n 1 "$scratch/err") == "$2" ]]
  ! grep -q 'X Error\|XIO\|request' "$scratch/err"
}

# gameState: the game's state, as the system gives it (R, S, T, Z…).
gameState() {
  awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null
}

# idleAndStopped: stops the game and the display's server together, where the game waits for the
# next tick of its clock (a poll with an end), not for the display's answer (a poll without one) or
# in the midst of a frame; else lets both go on, and fails. Cut there, the game's next frame is
# its first write, and the stopped server cannot close the connection first.
idleAndStopped() {
  kill -STOP "$pid" "$server"
  local call timeout
  while [[ $(gameState) == [RSD] ]]; do sleep 0.05; done # Until the stop has come, or the end.
  [[ $(gameState) == T ]] || return 1
  read -r call _ _ timeout _ <"/proc/$pid/syscall"
  # poll (7) with a limit, or ppoll (271) with one.
  if [[ ($call == 7 && $timeout != 0xffffffff) || ($call == 271 && $timeout != 0x0) ]]; then
    return
  fi
  kill -CONT "$server" "$pid"
  return 1
}

# start SCREEN: the game, on the main menu, the level select or easy board 1.
start() {
  "$game" 2>"$scratch/err" &
  pid=$! playing=$!
  placeWindow
  await shows playbutton.png 384 559
  [[ $1 == menu ]] && return
  click 384 559
  await shows easy.png 384 293
  [[ $1 == levels ]] && return
  click 384 293
  await shows 1.png 384 260
  click 384 260
  await shows menutop.png 384 67
}

openDisplay 24
case $case in
  destroyed)
    for screen in menu levels board; do
      start "$screen"
      xdotool windowclose "$window"
      endsWith 1 "error: the window was destroyed by another program"
    done
    ;;
  killed)
    start menu
    xdotool windowkill "$window"
    endsWith 1 "error: the connection to the display was lost"
    ;;
  cut)
    start board
    await idleAndStopped
    "$cut" "$pid"
    kill -CONT "$pid"
    endsWith 1 "error: the connection to the display was lost"
    kill -CONT "$server"
    ;;
  grown)
    start menu
    xdotool windowsize "$window" 30000 30000
    await bash -c "xwininfo -id $window | grep -q 'Width: 16384'"
    xdotool key space
    endOf "$pid"
    ;;
  *) echo "no such case: $case" && exit 2 ;;
esac
