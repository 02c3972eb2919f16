#!/usr/bin/env bash
# font_test.sh GAME ASSETS: a game that cannot have the font for its labels ends by itself at start,
# with status 1 and one line that says why, rather than showing the menus. One whose font folders
# are slow to answer waits for them, says so once, and plays when they answer; while it waits,
# SIGTERM and SIGINT end it at once.
set -euo pipefail
assets=$2
# shellcheck source=tests/window/screen.sh
source "$(dirname "$0")/screen.sh"
font=LiberationSans-Bold.ttf
# Found with the system's own configuration, before any case sets one of its own.
real=$(fc-match -f '%{file}' 'Liberation Sans:bold')

none() { :; }
# The font cache lists the file as it was; then the file is spoilt in place, which leaves its
# folder, and so the cache, looking unchanged.
cached() { cp "$real" "$1/$font" && FONTCONFIG_FILE=$2 fc-cache; }
damaged() { cached "$@" && printf 'not a font' >"$1/$font"; }
emptied() { cached "$@" && : >"$1/$font"; }
# Read as a font, it waits for a writer, as a stalled network mount would; the sound font is read
# after it.
fifo() { cp "$real" "$1/$font" && mkfifo "$1/AAA-Stalled.ttf"; }

# fonts SETUP: a font folder of its own, made by that function, as FONTCONFIG_FILE.
fonts() {
  fonts=$scratch/$1/fonts
  mkdir -p "$fonts"
  FONTCONFIG_FILE=$scratch/$1/fonts.conf
  echo "<fontconfig><dir>$fonts</dir><cachedir>$scratch/$1/cache</cachedir></fontconfig>" \
    >"$FONTCONFIG_FILE"
  "$1" "$fonts" "$FONTCONFIG_FILE"
  export FONTCONFIG_FILE
}

# waiting: a game that waits for its font, with SIGINT its own to take as in a terminal; it has said
# what it waits for. It is `pid`.
waiting() {
  : >"$scratch/err" # Nothing of the game before, which `await` would find.
  env --default-signal=INT "$1" 2>"$scratch/err" &
  pid=$!
  await grep -q "^wait: Arial-BoldMT: the system's font folders are slow" "$scratch/err"
}

# ended STATUS: the game ended with that status within a few seconds, and said no error.
ended() {
  timeout 20 tail -s 0.05 --pid="$pid" -f /dev/null || { echo "the game did not end" && exit 1; }
  local status=0
  wait "$pid" || status=$?
  ((status == $1)) || { cat "$scratch/err" && echo "ended with $status, not $1" && exit 1; }
  ! grep error "$scratch/err"
}

game=$1
failures=0
# SETUP WHAT THE LAST LINE SAYS (FONTS is the font folder)
while read -r setup said; do
  (
    fonts "$setup"
    status=0
    SDL_VIDEODRIVER=dummy timeout "$patience" "$game" 2>"$scratch/$setup/err" || status=$?
    last=$(tail -n 1 "$scratch/$setup/err")
    if ((status != 1)) || [[ $last != "${said//FONTS/$fonts}"* ]]; then
      echo "$setup: status $status, said: $last"
      exit 1
    fi
  ) || failures=$((failures + 1))
done <<'CASES'
none error: Arial-BoldMT: no usable font; install Liberation Sans
damaged error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
emptied error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
CASES
((failures == 0))

fonts fifo
for signal in TERM INT; do
  SDL_VIDEODRIVER=dummy waiting "$game"
  kill "-$signal" "$pid"
  ended 0
done

# Once the stalled file gives out, the font is read, and the game plays on: the key that ends it
# on the main menu is taken only after the font.
openDisplay 24
waiting "$game"
: >"$fonts/AAA-Stalled.ttf"
placeWindow
xdotool key space
ended 0
[[ $(grep -c '^wait:' "$scratch/err") == 1 ]]
