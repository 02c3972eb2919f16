#!/usr/bin/env bash
# no_font_test.sh GAME: a game that finds no font for its labels says so at once and ends with 1,
# rather than showing the menus and failing at the first board.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo '<fontconfig></fontconfig>' >"$scratch/fonts.conf"

status=0
SDL_VIDEODRIVER=dummy FONTCONFIG_FILE="$scratch/fonts.conf" timeout 20 "$1" 2>"$scratch/err" ||
  status=$?
cat "$scratch/err"
((status == 1))
tail -n 1 "$scratch/err" | grep -q '^error: .*no usable font'
