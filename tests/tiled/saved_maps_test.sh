#!/usr/bin/env bash
# saved_maps_test.sh: has the map editor, Tiled, save every shipped map, and neutral.tmx (hidden
# layers and groups, object layers, margin and spacing), in each layer format it offers; checks that
# the game reads each and draws it as it draws the map it came from, pixel for pixel, and refuses
# the deprecated format of <tile> elements by name; and that Tiled's tmxrasterizer and the game
# draw the maps alike.
# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/../../scripts/packages.sh"
cd "$root"
need game test tiled

cmake --preset test >/dev/null
cmake --build build-test --target draw_map >/dev/null
draw=$root/build-test/tests/draw_map

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Tiled runs without a display, with a home of its own that holds the extension.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME/.config/tiled/extensions" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp tests/tiled/layer_formats.js "$HOME/.config/tiled/extensions/"
cp assets/*.tmx assets/*.png tests/tiled/neutral.tmx tests/tiled/spaced.png "$scratch/"

failures=0 maps=0 saves=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# The data attributes that each export must have written.
declare -A written=(
  [csv]='encoding="csv"'
  [base64]='encoding="base64">'
  [zlib]='encoding="base64" compression="zlib"'
  [gzip]='encoding="base64" compression="gzip"'
  [zstd]='encoding="base64" compression="zstd"'
  [xml]='<data>'
)

for map in ewgame hardgame mediumgame neutral; do
  shipped=$scratch/$map.tmx
  maps=$((maps + 1))
  "$draw" "$shipped" "$scratch/$map.png" || { fail "$map: the game refuses it" && continue; }
  # Tiled's drawing composes see-through edges onto nothing, the game's onto black: one level
  # of rounding apart at most.
  tmxrasterizer "$shipped" "$scratch/$map.tiled.png" 2>/dev/null ||
    { fail "$map: Tiled refuses it" && continue; }
  convert "$scratch/$map.tiled.png" -background black -flatten "$scratch/$map.tiled.png"
  peak=$(compare -metric PAE "$scratch/$map.png" "$scratch/$map.tiled.png" null: 2>&1 || true)
  awk -v peak="${peak#* }" 'BEGIN { exit !(substr(peak, 2) + 0 <= 1 / 255 + 1e-6) }' ||
    fail "$map: tmxrasterizer and the game draw it apart, by $peak"

  for format in csv base64 zlib gzip zstd xml; do
    saved=$scratch/$map.$format.tmx
    saves=$((saves + 1))
    tiled --export-map "tmx-$format" "$shipped" "$saved" 2>/dev/null ||
      { fail "$map: Tiled cannot save it in $format" && continue; }
    grep -qF "${written[$format]}" "$saved" ||
      { fail "$map: Tiled did not save it in $format" && continue; }
    if [[ $format == xml ]]; then
      "$draw" "$saved" "$scratch/drawn.png" 2>"$scratch/refusal" &&
        fail "$map: the game draws the XML format"
      grep -q "^$saved: layers of <tile> elements are not supported$" "$scratch/refusal" ||
        fail "$map.$format: refused otherwise than by name: $(cat "$scratch/refusal")"
      continue
    fi
    "$draw" "$saved" "$scratch/drawn.png" ||
      { fail "$map: the game refuses Tiled's $format" && continue; }
    differing=$(compare -metric AE "$scratch/$map.png" "$scratch/drawn.png" null: 2>&1 || true)
    [[ $differing == 0 ]] || fail "$map: Tiled's $format draws $differing pixels otherwise"
  done
done

echo "$maps maps drawn by tmxrasterizer and the game, $saves saved by Tiled: $failures failures"
((failures == 0))
