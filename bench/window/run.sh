#!/usr/bin/env bash
# run.sh [--quick] [--tools DIR] [GAME]: plays the built game in a real window, on a display of its
# own with a window manager, and prints what a player feels. GAME defaults to build/wordsearch; DIR
# holds window_watcher and window_bare, by default build-test/bench. --quick plays one round, to
# show that it works: its figures mean little.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tools=$root/build-test/bench
quick=()
while (($#)); do
  case $1 in
    --quick) quick=(--quick) && shift ;;
    --tools) tools=$2 && shift 2 ;;
    -*) echo "usage: $0 [--quick] [--tools DIR] [GAME]" >&2 && exit 2 ;;
    *) break ;;
  esac
done
game=$(realpath "${1:-$root/build/wordsearch}")
[[ -x $game ]] || { echo "no game at $game" >&2 && exit 1; }

scratch=$(mktemp -d)
# It goes at any end: bash runs its EXIT trap at a signal only if the signal is trapped.
trap 'jobs -p | xargs -r kill 2>/dev/null || true; wait; rm -rf "$scratch"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# await COMMAND...: runs it until it succeeds, for several times the slowest seen on a busy machine.
await() {
  local deadline=$((SECONDS + 180))
  until "$@"; do
    ((SECONDS < deadline)) || { echo "gave up waiting for: $*" >&2 && exit 1; }
    sleep 0.05
  done
}

# The pictures of the bare peer: the menu's background as the game ships it, at both sizes.
cp "$root/assets/menubg.png" "$scratch/bare-768x1024.png"
cp "$root/assets/menubg@2x.png" "$scratch/bare-1536x2048.png"

# display DEPTH: starts a display of that many bits of colour, with room for a window of 1580 by
# 2106 and its frame, under a window manager with its own settings, none of the user's, once its
# start is over (it then runs its --startup command: a window mapped before may never be mapped);
# `shown` is then its name.
display() {
  Xvfb -displayfd 3 -screen 0 "1700x2300x$1" -nolisten tcp -noreset -br 3>"$scratch/display$1" \
    2>"$scratch/xvfb$1.log" &
  await grep -q . "$scratch/display$1"
  shown=:$(<"$scratch/display$1")
  DISPLAY=$shown openbox --config-file /etc/xdg/openbox/rc.xml --startup "touch $scratch/wm$1" \
    >"$scratch/openbox$1.log" 2>&1 &
  await test -e "$scratch/wm$1"
}
display 24
DISPLAY=$shown
export DISPLAY
# Beside it, one of 30 bits, for what the depth costs.
display 30
deep=$shown

# The played programs' own output is shown only if the run fails.
solo=$(command -v sgt-solo || echo /usr/games/sgt-solo)
NO_AT_BRIDGE=1 "$tools/window_watcher" "${quick[@]}" --game "$game" --bare "$tools/window_bare" \
  --picture "$scratch/bare-768x1024.png" --picture "$scratch/bare-1536x2048.png" --gtk "$solo" \
  --deep "$deep" --log "$scratch/programs.log" || { tail -n 20 "$scratch/programs.log" >&2 && exit 1; }
