#!/usr/bin/env bash
# font_test.sh GAME ASSETS: a game that cannot have the font for its labels ends by itself at start,
# with status 1 and one line that says why, rather than showing the menus. One whose font folders
# are slow to answer waits for them, says so once, and plays when they answer; while it waits,
# SIGTERM, SIGINT and the window manager's close button end it at once.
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

# fonts SETUP [NAME]: a font folder of its own, made by that function, as FONTCONFIG_FILE; `fonts`
# is the folder, in $scratch/NAME (SETUP by default), where `err` then takes what the game writes.
fonts() {
  local case=$scratch/${2:-$1}
  fonts=$case/fonts err=$case/err
  mkdir -p "$fonts"
  FONTCONFIG_FILE=$case/fonts.conf
  echo "<fontconfig><dir>$fonts</dir><cachedir>$case/cache</cachedir></fontconfig>" \
    >"$FONTCONFIG_FILE"
  "$1" "$fonts" "$FONTCONFIG_FILE"
  export FONTCONFIG_FILE
}

# waiting: a game that waits for its font, with SIGINT its own to take as in a terminal; it has said
# what it waits for. It is `pid`.
waiting() {
  env --default-signal=INT "$1" 2>"$err" &
  pid=$!
  await grep -q "^wait: Arial-BoldMT: the system's font folders are slow" "$err"
}

# ended STATUS: the game ended with that status, and said no error. How soon is the benchmark's to
# say: on a loaded machine the time a test sees tells nothing of it.
ended() {
  timeout "$patience" tail -s 0.05 --pid="$pid" -f /dev/null || { echo "the game did not end" && exit 1; }
  local status=0
  wait "$pid" || status=$?
  ((status == $1)) || { cat "$err" && echo "ended with $status, not $1" && exit 1; }
  ! grep error "$err"
}

# ends SETUP WHAT: the game, with that font folder, ends by itself with status 1 and that last line.
ends() {
  fonts "$1"
  "$game" 2>"$err" &
  local status=0
  endOf $! || status=$?
  local last
  last=$(tail -n 1 "$err")
  if ((status != 1)) || [[ $last != "${2//FONTS/$fonts}"* ]]; then
    echo "$1: status $status, said: $last"
    exit 1
  fi
}

# endsAt SIGNAL: a game that waits for its font ends at that signal at once, with success.
endsAt() {
  fonts fifo "$1"
  waiting "$game"
  kill "-$1" "$pid"
  ended 0 || { echo "at SIG$1" && exit 1; }
}

# Once the stalled file gives out, the font is read, and the game plays on.
playsOn() {
  fonts fifo window
  unset SDL_VIDEODRIVER
  openDisplay 24
  waiting "$game"
  : >"$fonts/AAA-Stalled.ttf"
  placeWindow
  xdotool key space
  ended 0
  [[ $(grep -c '^wait:' "$err") == 1 ]] || { echo "the wait was told more than once" && exit 1; }
}

# While it waits for its font, the window still hears the player: a tap on Play opens nothing, and
# the window manager's close button (openbox's Alt+F4) ends the game at once, and well. The window
# manager, which starts first, reads the system's fonts.
hearsThePlayer() {
  local scratch=$scratch/managed # A display of its own beside the other case's.
  mkdir -p "$scratch"
  unset SDL_VIDEODRIVER
  WINDOW_MANAGER=openbox openDisplay 24
  fonts fifo closed
  waiting "$game"
  placeWindow
  click 384 556
  bounded xdotool windowactivate --sync "$window" key alt+F4
  ended 0
}

# The cases run side by side, each with a font folder of its own: most of their time is a game's
# start under the sanitizers, and the few seconds before a game says that it waits.
game=$1
export SDL_VIDEODRIVER=dummy
# SETUP WHAT THE LAST LINE SAYS (FONTS is the font folder)
while read -r setup said; do beside ends "$setup" "$said"; done <<'CASES'
none error: Arial-BoldMT: no usable font; install Liberation Sans
damaged error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
emptied error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
CASES
beside endsAt TERM
beside endsAt INT
beside playsOn
beside hearsThePlayer
allBesidePassed
