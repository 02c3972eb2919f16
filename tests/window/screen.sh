# shellcheck shell=bash
# What the window tests share: a scratch folder that goes with them, waiting on a condition, a
# display of their own, what the screen shows, and the taps that play. A test sets `assets` before
# it sources this.

# A tool that is not installed ends the test at once, with one line that names it, rather than
# failing every try of every wait. Each is TOOL:PACKAGE, both of the window group.
for tool in Xvfb:xvfb xdotool:xdotool xprop:x11-utils xwininfo:x11-utils import:imagemagick \
  convert:imagemagick ${WINDOW_MANAGER:+$WINDOW_MANAGER:$WINDOW_MANAGER}; do
  command -v "${tool%:*}" >/dev/null && continue
  echo "${tool%:*} is missing: scripts/packages.sh's window group (package ${tool#*:})"
  exit 1
done

# descendants PID: the processes that descend from it.
descendants() {
  local children child
  read -ra children < <(cat /proc/"$1"/task/*/children 2>/dev/null) || true
  for child in "${children[@]}"; do echo "$child" && descendants "$child"; done
}

# The scratch folder, and whatever the test started, go at any end: bash runs its EXIT trap at a
# signal only if the signal is trapped. Everything that descends from the test ends first, for a
# few seconds at most, so that nothing writes there again (fc-cache would) once it is gone.
cleanUp() {
  trap '' HUP INT TERM
  local pids deadline=$((SECONDS + 10))
  mapfile -t pids < <(descendants $$)
  if ((${#pids[@]})); then
    kill "${pids[@]}" 2>/dev/null || true
    kill -CONT "${pids[@]}" 2>/dev/null || true # a stopped server takes its signal
    while kill -0 "${pids[@]}" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
  fi
  rm -rf "$scratch"
}
scratch=$(mktemp -d)
trap cleanUp EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# beside COMMAND...: runs it beside the test, in a subshell of its own whose jobs go with it at any
# end; `besides` gathers them, and `allBesidePassed` waits for each, and fails if any failed.
besides=()
beside() {
  (
    trap 'jobs -p | xargs -r kill 2>/dev/null || true' EXIT
    "$@"
  ) &
  besides+=($!)
}
allBesidePassed() {
  local failed=0 each
  for each in "${besides[@]}"; do wait "$each" || failed=$((failed + 1)); done
  besides=()
  ((failed == 0))
}

# How long a wait lasts before it stands for a failure, in seconds: several times the slowest seen,
# a thread-sanitized game starting with a fresh font cache on a machine whose every core is busy.
patience=180

# await COMMAND...: runs it until it succeeds, for `patience` at most, and while the game runs: a
# test sets `playing` to the game's pid. A wait that fails says why, with the end of what the game
# wrote to $scratch/err if it writes there.
await() {
  local deadline=$((SECONDS + patience))
  until "$@"; do
    if [[ ${playing:-} ]] && ! kill -0 "$playing" 2>/dev/null; then
      failedWait "the game ended while waiting for: $*"
    fi
    ((SECONDS < deadline)) || failedWait "gave up waiting for: $*"
    sleep 0.05
  done
}
failedWait() {
  echo "$1"
  [[ ! -s $scratch/err ]] || tail -n 5 "$scratch/err"
  exit 1
}

# bounded COMMAND...: runs a client of the display, which can wait for ever on a window or a
# display that has gone (import does), for 20 seconds at most.
bounded() {
  timeout -k 5 20 "$@"
}

# shows PICTURE X Y: the middle of the picture, from the folder `assets`, is on the game's window,
# centred at that place of it.
# shellcheck disable=SC2154
shows() {
  bounded import -silent -window "$window" -crop "120x40+$(($2 - 60))+$(($3 - 20))" +repage \
    "$scratch/seen.png" &&
    bounded convert "$assets/$1" -gravity center -crop 120x40+0+0 +repage "$scratch/seen.png" \
    -alpha off -metric RMSE -compare -format '%[distortion]' info: | awk '{ exit !($1 < 0.1) }'
}

# click X Y: at that place of the game's window.
click() {
  bounded xdotool mousemove --window "$window" "$1" "$2" click 1
}

# press PICTURE X Y: waits for the button, and clicks it.
press() {
  await shows "$@"
  click "$2" "$3"
}

# endOf PID: waits for that game to end by itself, for `patience` at most, and gives its status.
endOf() {
  timeout "$patience" tail -s 0.05 --pid="$1" -f /dev/null || failedWait "the game did not end"
  wait "$1"
}

# openDisplay DEPTH: a screen of its own, with room for the window and its title, as DISPLAY; its
# server is `server`. With
# WINDOW_MANAGER set (openbox), that program manages its windows, as on a desktop: once its start is
# over, when it runs its --startup command. A window mapped before then, after it has named itself
# on the root window, may never be mapped.
openDisplay() {
  Xvfb -displayfd 3 -screen 0 "768x1064x$1" -noreset 3>"$scratch/display" 2>/dev/null &
  # shellcheck disable=SC2034 # for the tests that stop it
  server=$!
  await grep -q . "$scratch/display"
  DISPLAY=:$(<"$scratch/display")
  export DISPLAY
  if [[ ${WINDOW_MANAGER:-} ]]; then
    "$WINDOW_MANAGER" --startup "touch $scratch/managing" >/dev/null 2>&1 &
    await test -e "$scratch/managing"
  fi
}

# placeWindow: waits for the game's window, moves it to the top left and gives it the focus; it is
# then `window`.
placeWindow() {
  await bounded xdotool search --onlyvisible --name '^Word Search$' windowmove 0 0 windowfocus
  window=$(bounded xdotool search --onlyvisible --name '^Word Search$')
}
