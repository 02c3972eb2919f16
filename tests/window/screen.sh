# shellcheck shell=bash
# What the window tests share: a scratch folder that goes with them, waiting on a condition, a
# display of their own, and what the screen shows. A test sets `assets` before it sources this.

scratch=$(mktemp -d)
trap 'jobs -p | xargs -r kill 2>/dev/null || true; rm -rf "$scratch"' EXIT

# await COMMAND...: runs it until it succeeds, for a minute at most.
await() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || { echo "gave up waiting for: $*" && exit 1; }
    sleep 0.05
  done
}

# shows PICTURE X Y: the middle of the picture, from the folder `assets`, is on the screen,
# centred at that place.
# shellcheck disable=SC2154
shows() {
  import -silent -window root -crop "120x40+$(($2 - 60))+$(($3 - 20))" +repage "$scratch/seen.png"
  convert "$assets/$1" -gravity center -crop 120x40+0+0 +repage "$scratch/seen.png" \
    -alpha off -metric RMSE -compare -format '%[distortion]' info: | awk '{ exit !($1 < 0.1) }'
}

# openDisplay DEPTH: a screen of its own, with room for the window and its title, as DISPLAY.
openDisplay() {
  Xvfb -displayfd 3 -screen 0 "768x1064x$1" -noreset 3>"$scratch/display" 2>/dev/null &
  await grep -q . "$scratch/display"
  DISPLAY=:$(<"$scratch/display")
  export DISPLAY
}
