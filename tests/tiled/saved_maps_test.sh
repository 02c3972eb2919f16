#!/usr/bin/env bash
# saved_maps_test.sh: has the map editor, Tiled, save every shipped map, neutral.tmx (hidden
# layers and groups, object layers, margin and spacing), and maps of 32 by 32 and 64 by 64 tiles
# (whose numbers unpack to whole pieces of 4 KiB) in each layer format it offers; checks that
# the game reads each and draws it as it draws the map it came from, pixel for pixel, and refuses
# the deprecated format of <tile> elements by name; and that Tiled's tmxrasterizer and the game
# draw the maps alike. Then checks the table of XML cases (xml/verdicts.tsv) against
# tmxrasterizer, and that each of Tiled's own example maps is drawn as tmxrasterizer draws it or
# refused by name for what the game does not draw.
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

# sizedMap SIDE: a square map of that many tiles a side, in CSV, of spaced.png's tiles and gaps.
sizedMap() {
  cat <<END
<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="$1" height="$1"
     tilewidth="10" tileheight="10" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="spaced" tilewidth="10" tileheight="10" spacing="3" margin="2"
          tilecount="4" columns="2">
  <image source="spaced.png" width="26" height="25"/>
 </tileset>
 <layer id="1" name="Tiles" width="$1" height="$1">
  <data encoding="csv">
END
  awk -v side="$1" 'BEGIN {
    for (y = 0; y < side; ++y) {
      row = ""
      for (x = 0; x < side; ++x) {
        row = row ((7 * x + 3 * y + x * y) % 5) (x < side - 1 || y < side - 1 ? "," : "")
      }
      print row
    }
  }'
  printf '</data>\n </layer>\n</map>\n'
}
for side in 32 64; do sizedMap $side >"$scratch/sized$side.tmx"; done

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

for map in ewgame hardgame mediumgame neutral sized32 sized64; do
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

# drawnAlike NAME MAP: whether tmxrasterizer draws the map as the game drew it into $scratch/drawn.png.
drawnAlike() {
  local peak
  tmxrasterizer "$2" "$scratch/tiled.png" 2>/dev/null || { fail "$1: Tiled refuses it" && return; }
  # Tiled's drawing composes see-through edges onto nothing, the game's onto black: one level
  # of rounding apart at most.
  convert "$scratch/tiled.png" -background black -flatten "$scratch/tiled.png"
  peak=$(compare -metric PAE "$scratch/drawn.png" "$scratch/tiled.png" null: 2>&1 || true)
  awk -v peak="${peak#* }" 'BEGIN { exit !(substr(peak, 2) + 0 <= 1 / 255 + 1e-6) }' ||
    fail "$1: tmxrasterizer and the game draw it apart, by $peak"
}

# The game's verdict on each case is the C++ tests' to check; here, Tiled's, and that what both
# draw is drawn alike.
cases=0
while IFS=$'\t' read -r map game tiled words; do
  [[ $map == \#* ]] && continue
  cases=$((cases + 1))
  file=$root/tests/tiled/xml/$map
  if tmxrasterizer "$file" "$scratch/tiled.png" >/dev/null 2>&1; then drawn=drawn; else drawn=refused; fi
  [[ $drawn == "$tiled" ]] || fail "$map: Tiled's verdict is $drawn, where the table says $tiled"
  if "$draw" "$file" "$scratch/drawn.png" 2>"$scratch/refusal"; then
    [[ $game == drawn ]] || fail "$map: the game draws it, where the table says $game"
    [[ $tiled == drawn ]] && drawnAlike "$map" "$file"
  elif [[ $game == drawn ]] || ! grep -qF -- "$words" "$scratch/refusal"; then
    fail "$map: refused otherwise than the table says: $(cat "$scratch/refusal")"
  fi
done <tests/tiled/xml/verdicts.tsv

# Tiled's example maps, with those that the package compresses unpacked.
examples=0
cp -r /usr/share/doc/tiled/examples "$scratch/examples"
find "$scratch/examples" -name '*.gz' -exec gunzip -f {} +
while IFS= read -r map; do
  examples=$((examples + 1))
  name=${map#"$scratch/examples/"}
  if "$draw" "$map" "$scratch/drawn.png" 2>"$scratch/refusal"; then
    echo "example $name: drawn"
    drawnAlike "$name" "$map"
    continue
  fi
  refusal=$(cat "$scratch/refusal")
  echo "example ${refusal#"$scratch/examples/"}"
  # Refused only by name, for what the game does not draw; never for its XML.
  [[ $refusal =~ (is|are)\ not\ supported$|can\ be\ read$ && ! $refusal =~ DOCTYPE|XML ]] ||
    fail "$name: refused for other than what the game does not draw"
done < <(find "$scratch/examples" -name '*.tmx' | sort)

echo "$maps maps drawn by tmxrasterizer and the game, $saves saved by Tiled, $cases XML cases," \
  "$examples example maps: $failures failures"
((failures == 0))
