#!/usr/bin/env bash
# opening_test.sh CASE GAME ASSETS WINDOW_MANAGER: the game's opening, from SDL's start to its first
# frame on the screen, ends whatever the display does. CASE is
#   stopped    the display's server stops at one of several moments of the opening: the game ends
#              with 1 and the line that names DISPLAY, or, stopped once the opening was over, plays
#              on when the server goes on
#   forgotten  a window manager lets the first request to show the window go, as one that is still
#              starting may: the window is shown all the same, and plays
#   never      a window manager that never shows it: the game ends with 1 and a line that says so
# WINDOW_MANAGER is tests/window/forgetful_window_manager.
set -euo pipefail
case=$1 game=$2 assets=$3 forgetful=$4
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# Several times the 30 seconds that the game waits for the display's answer, or for the window to
# be shown, on a loaded machine. The display's bound is an alarm, which load does not put off.
ending=$patience
alarmed=60

# endsSaying STATUS LINE: the game, `playing`, ends within `ending` with that status and last line.
endsSaying() {
  timeout "$ending" tail --pid="$playing" -f /dev/null || failedWait "the game did not end"
  local status=0
  wait "$playing" || status=$?
  local last
  last=$(tail -n 1 "$scratch/err")
  if ((status != $1)) || [[ $last != "$2" ]]; then failedWait "ended with $status, saying: $last"; fi
}

# manage FORGETS: the forgetful window manager manages the screen.
manage() {
  "$forgetful" "$1" >"$scratch/manager" &
  await grep -q managing "$scratch/manager"
}

start() {
  "$game" 2>"$scratch/err" &
  playing=$!
}

# stoppedAt MOMENT: the server stops that many seconds after the game starts, on a display and in a
# scratch folder of its own.
stoppedAt() {
  local scratch=$scratch/$1
  mkdir "$scratch"
  trap 'kill -CONT $(jobs -p) 2>/dev/null; jobs -p | xargs -r kill 2>/dev/null || true' EXIT
  openDisplay 24
  local server=$!
  start
  sleep "$1" # The moment itself, not a wait for anything.
  kill -STOP "$server"
  if timeout "$alarmed" tail --pid="$playing" -f /dev/null; then
    kill -CONT "$server"
    endsSaying 1 "error: the display gave no answer within 30 seconds: DISPLAY is \"$DISPLAY\""
    echo "stopped after $1 s: ended"
  else
    kill -CONT "$server"
    placeWindow
    await shows playbutton.png 384 559
    kill -TERM "$playing"
    endsSaying 0 "debug: screen height: 1024.000000"
    echo "stopped after $1 s: past the opening, played on"
  fi
}

case $case in
  stopped)
    # Each moment on a display of its own, side by side.
    for moment in 0 0.01 0.02 0.03 0.05 0.2; do
      stoppedAt "$moment" >"$scratch/$moment.said" 2>&1 &
    done
    failures=0
    for moment in 0 0.01 0.02 0.03 0.05 0.2; do
      wait -n || failures=$((failures + 1))
    done
    cat "$scratch"/*.said
    ((failures == 0))
    # The first moments come before any window can have been shown.
    grep -q "stopped after 0 s: ended" "$scratch/0.said"
    ;;
  forgotten)
    openDisplay 24
    manage 1
    start
    placeWindow
    await shows playbutton.png 384 559
    kill -TERM "$playing"
    endsSaying 0 "debug: screen height: 1024.000000"
    ;;
  never)
    openDisplay 24
    manage all
    start
    endsSaying 1 "error: the window was never shown: DISPLAY is \"$DISPLAY\": no window manager \
put it on the screen within 30 seconds"
    ;;
  *) echo "no such case: $case" && exit 2 ;;
esac
