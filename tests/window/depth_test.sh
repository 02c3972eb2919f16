#!/usr/bin/env bash
# depth_test.sh CASE GAME ASSETS: screens whose pixels are not the painter's. CASE is one of:
#   deep   on a 30-bit screen, the game shows what it shows on a 24-bit one, pixel for pixel, as a
#          stroke follows a drag and, at the release, the word it found leaves the list
#   eight  on an 8-bit screen, which the game does not draw on, it ends with one line that says so
set -euo pipefail
case=$1 game=$2 assets=$3
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

# settled NAME: the window below the board's clock, in 8 bits a channel, as NAME.png once two looks
# in a row agree.
settled() {
  bounded import -silent -window "$window" -crop 768x904+0+120 +repage -depth 8 "$scratch/now.png"
  if [[ -e $scratch/last.png ]] && compare -metric AE "$scratch/now.png" "$scratch/last.png" \
    null: 2>/dev/null; then
    mv "$scratch/now.png" "$scratch/$1.png"
    rm "$scratch/last.png"
    return
  fi
  mv "$scratch/now.png" "$scratch/last.png"
  return 1
}

# lookAt DEPTH: plays easy board 1 on a screen of that depth, and keeps what it shows on the way.
lookAt() {
  openDisplay "$1"
  "$game" 2>"$scratch/err" &
  pid=$! playing=$!
  placeWindow
  press playbutton.png 384 559
  press easy.png 384 293
  press 1.png 384 260
  await shows menutop.png 384 67
  local to=(mousemove --window "$window")
  xdotool "${to[@]}" 123 211 mousedown 1 "${to[@]}" 128 211 "${to[@]}" 256 211 "${to[@]}" 384 211
  await settled "$1-held"
  xdotool mouseup 1
  await settled "$1-released"
  playing=
  kill "$pid"
  wait "$pid" || true
}

case $case in
  deep)
    lookAt 24
    lookAt 30
    for shot in held released; do
      compare -metric AE "$scratch/24-$shot.png" "$scratch/30-$shot.png" null: ||
        { echo " pixels differ at 30 bits, $shot" && exit 1; }
    done
    ;;
  eight)
    openDisplay 8
    "$game" 2>"$scratch/err" &
    status=0
    endOf $! || status=$?
    cat "$scratch/err"
    ((status == 1))
    [[ $(tail -n 1 "$scratch/err") == \
      'error: cannot draw on a screen of 8-bit colour: the game draws on 15, 16, 24 and 30 bits' ]]
    ;;
  *) echo "no such case: $case" && exit 2 ;;
esac
