#!/usr/bin/env bash
# font_test.sh GAME: a game that cannot have the font for its labels ends by itself at start, with
# status 1 and one line that says why, rather than showing the menus or waiting for ever.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
font=LiberationSans-Bold.ttf

none() { :; }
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
fifo error: Arial-BoldMT: the font could not be read
CASES
((failures == 0))
