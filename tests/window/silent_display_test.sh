#!/usr/bin/env bash
# silent_display_test.sh CASE GAME ASSETS: a display that does not answer, or is not there. CASE is
#   starting  the display's server is stopped before the game starts: SIGTERM, and SIGINT, end the
#             game at once, with success, while it waits for the display's first answer
#   playing   the server is stopped while the game shows its menu: SIGTERM ends it all the same
#   missing   no display at DISPLAY: the game ends with 1 and a line that names DISPLAY and why
#   refused   a display that refuses the game's connection: the same, in the server's own words,
#             and no line of Xlib's
set -euo pipefail
case=$1 game=$2 assets=$3
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# fail WHY: the stopped server goes on first, so that it can end with the test.
server=
fail() {
  [[ $server ]] && kill -CONT "$server"
  cat "$scratch/err"
  echo "$1"
  exit 1
}

# endsAt SIGNAL: sends it to the game, which ends with success, with no error, while the display
# it waits on is silent.
endsAt() {
  kill "-$1" "$pid"
  timeout "$patience" tail -s 0.05 --pid="$pid" -f /dev/null || fail "SIG$1 did not end the game"
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "ended with $status at SIG$1"
  ! grep error "$scratch/err" || fail "SIG$1 ended the game with an error"
}

# start: the game, on its own display; SIGINT is the game's to take, as in a terminal.
start() {
  env --default-signal=INT "$game" 2>"$scratch/err" &
  pid=$!
}

case $case in
  starting)
    openDisplay 24
    kill -STOP "$server"
    for signal in TERM INT; do
      start
      # Its connection is made, and waits for an answer that cannot come.
      await bash -c "ls -l /proc/$pid/fd | grep -q socket:"
      endsAt "$signal"
    done
    kill -CONT "$server"
    ;;
  playing)
    openDisplay 24
    start
    placeWindow
    await shows playbutton.png 384 559
    kill -STOP "$server"
    endsAt TERM
    kill -CONT "$server"
    ;;
  missing)
    unused=500
    while [[ -e /tmp/.X11-unix/X$unused ]]; do unused=$((unused + 1)); done
    failures=0
    # DISPLAY (UNSET, or EMPTY) WHAT THE LAST LINE SAYS AFTER "no display to open a window on: "
    while read -r display said; do
      status=0
      if [[ $display == UNSET ]]; then
        env -u DISPLAY timeout "$patience" "$game" 2>"$scratch/err" || status=$?
      else
        display=${display//UNUSED/$unused}
        DISPLAY=${display//EMPTY/} timeout "$patience" "$game" 2>"$scratch/err" || status=$?
      fi
      last=$(tail -n 1 "$scratch/err")
      if ((status != 1)) || [[ $last != "error: no display to open a window on: ${said//UNUSED/$unused}"* ]]; then
        echo "DISPLAY $display: status $status, said: $last"
        failures=$((failures + 1))
      fi
    done <<'CASES'
:UNUSED DISPLAY is ":UNUSED": cannot connect
EMPTY DISPLAY is "": not the name of a display
UNSET DISPLAY is not set
nonsense:0 DISPLAY is "nonsense:0": cannot connect
CASES
    ((failures == 0))
    ;;
  refused)
    command -v xauth >/dev/null ||
      { echo "xauth is missing: scripts/packages.sh's window group (package xauth)" && exit 1; }
    # It takes only those who hold its cookie, which the game does not.
    xauth -q -f "$scratch/cookies" add :0 MIT-MAGIC-COOKIE-1 "$(mcookie)"
    Xvfb -displayfd 3 -auth "$scratch/cookies" -screen 0 768x1064x24 3>"$scratch/display" \
      2>/dev/null &
    await grep -q . "$scratch/display"
    display=:$(<"$scratch/display")
    status=0
    DISPLAY=$display XAUTHORITY=$scratch/none "$game" 2>"$scratch/err" || status=$?
    ((status == 1)) || fail "ended with $status"
    printf '%s\n' 'main: startApplication' "error: no display to open a window on: DISPLAY is \"$display\": \
the display refused the connection: Authorization required, but no authorization protocol \
specified" | diff - "$scratch/err" || fail "said otherwise"
    ;;
  *) echo "no such case: $case" && exit 2 ;;
esac
