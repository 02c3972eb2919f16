#!/usr/bin/env bash
# play_test.sh GAME ASSETS [DEPTH]: plays the built program in a real window, with real pointer and
# key events, on a screen of that many bits of colour (24 by default). Places are in pixels from the
# window's top left.
set -euo pipefail
assets=$2
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# drag X Y X Y X Y: across a word of three letters.
drag() {
  local to=(mousemove --window "$window")
  xdotool "${to[@]}" $(($1 - 5)) "$2" mousedown 1 \
    "${to[@]}" "$1" "$2" "${to[@]}" "$3" "$4" "${to[@]}" "$5" "$6" mouseup 1
}

openDisplay "${3:-24}"
"$1" &
game=$!
playing=$game
placeWindow

press playbutton.png 384 559
press easy.png 384 293
press 1.png 384 260
await shows menutop.png 384 67
drag 128 211 256 211 384 211 # CAT
drag 256 318 384 318 512 318 # WAY
drag 384 422 512 422 640 422 # SEA
drag 256 527 384 527 512 527 # MAT
drag 128 630 256 630 384 630 # MUD
drag 640 422 640 318 640 211 # ANT
drag 128 318 128 422 128 527 # SUN
drag 384 630 512 630 640 630 # DOT
press nextlevel.png 387 492
press menutop.png 384 67
await shows playbutton.png 384 559
xdotool key space
endOf "$game"
