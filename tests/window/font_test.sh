#!/usr/bin/env bash
# font_test.sh GAME: a game that cannot have the font for its labels ends by itself at start, with
# status 1 and one line that says why, rather than showing the menus or waiting for ever.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
font=LiberationSans-Bold.ttf
# Found with the system's own configuration, before any case sets one of its own.
real=$(fc-match -f '%{file}' 'Liberation Sans:bold')

none() { :; }
# The font cache lists the file as it was; then the file is spoilt in place, which leaves its
# folder, and so the cache, looking unchanged.
cached() { cp "$real" "$1/$font" && FONTCONFIG_FILE=$2 fc-cache; }
damaged() { cached "$@" && printf 'not a font' >"$1/$font"; }
emptied() { cached "$@" && : >"$1/$font"; }
# Read as a font, it waits for a writer that never comes, as a stalled network mount would.
fifo() { mkfifo "$1/$font"; }

failures=0
# SETUP WHAT THE LAST LINE SAYS (FONTS is the font folder)
while read -r setup said; do
  fonts=$scratch/$setup/fonts
  config=$scratch/$setup/fonts.conf
  mkdir -p "$fonts"
  echo "<fontconfig><dir>$fonts</dir><cachedir>$scratch/$setup/cache</cachedir></fontconfig>" \
    >"$config"
  "$setup" "$fonts" "$config"

  status=0
  # Only SIGKILL would end a game that waits for its font for ever.
  SDL_VIDEODRIVER=dummy FONTCONFIG_FILE=$config timeout -s KILL 30 "$1" 2>"$scratch/$setup/err" ||
    status=$?
  last=$(tail -n 1 "$scratch/$setup/err")
  if ((status != 1)) || [[ $last != "${said//FONTS/$fonts}"* ]]; then
    echo "$setup: status $status, said: $last"
    failures=$((failures + 1))
  fi
done <<'CASES'
none error: Arial-BoldMT: no usable font; install Liberation Sans
damaged error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
emptied error: FONTS/LiberationSans-Bold.ttf: cannot be read as a font
fifo error: Arial-BoldMT: the font could not be read
CASES
((failures == 0))
