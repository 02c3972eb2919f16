#!/usr/bin/env bash
# damaged_install_test.sh GAME ASSETS: with any one shipped file damaged, the game ends by itself at
# start, before a board can be played, with one line that names the file and says what is wrong.
set -euo pipefail
game=$1 assets=$2
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"

cutInHalf() { truncate -s $(($(stat -c %s "$1") / 2)) "$1"; }
flipAByte() { printf '\xff' | dd of="$1" bs=1 seek=200 conv=notrunc status=none; }
empty() { : >"$1"; }
folder() { rm "$1" && mkdir "$1"; }
endless() { ln -sf /dev/zero "$1"; }
fifo() { rm "$1" && mkfifo "$1"; }
swapped() { cp "$assets/ewgame.tmx" "$1"; }
# Tile numbers past the largest int.
pastInt() {
  sed -i 's/firstgid="1"/firstgid="2147483647"/; /<data/,/<\/data>/{s/1/A/g; s/2/B/g; s/A/2147483647/g; s/B/2147483648/g}' "$1"
}

# endsAtStart FILE DAMAGE CAUSE: an install of its own with that file so damaged ends at start, with
# status 1 and a last line that names the file and the cause.
endsAtStart() {
  local install=$scratch/$2
  mkdir "$install"
  cp "$game" "$install/wordsearch"
  cp -r "$assets" "$install/assets"
  if [[ $2 == missing ]]; then rm "$install/assets/$1"; else "$2" "$install/assets/$1"; fi

  # Only a game that never ends is stopped: one under the sanitizers reads its files slowly.
  SDL_VIDEODRIVER=dummy "$install/wordsearch" 2>"$install/err" &
  local status=0 last
  endOf $! || status=$?
  last=$(tail -n 1 "$install/err")
  if ((status != 1)) || [[ $last != "error: $install/assets/$1: "*"$3"* ]]; then
    echo "$1 $2: status $status, said: $last"
    exit 1
  fi
}

# Side by side, since each is mostly a game's start under the sanitizers.
# FILE DAMAGE CAUSE
while read -r file damage cause; do beside endsAtStart "$file" "$damage" "$cause"; done <<'CASES'
levelfnished.png missing No such file
nextlevel@2x.png cutInHalf cut short
replay.png flipAByte damaged picture: IDAT:
menu@2x.png empty not a PNG file
time.png swapped not a PNG file
hard-tiles@2x.png fifo not a regular file
mediumgame.tmx folder is a folder
ewgame.tmx endless not a regular file
hardgame.tmx pastInt do not fit
CASES
allBesidePassed
