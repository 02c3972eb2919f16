# shellcheck shell=bash
# The project's install list. The other scripts source this file and say what they `need`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export root

declare -A packages=(
  [game]="g++ make cmake pkg-config libsdl2-dev libx11-dev libx11-xcb-dev libxext-dev libxcb1-dev libcairo2-dev
          libfontconfig-dev libfreetype-dev libexpat1-dev libpng-dev zlib1g-dev libzstd-dev
          fonts-liberation"
  [java]="default-jdk-headless"
  [test]="ninja-build libgtest-dev libgmock-dev libbenchmark-dev
          libxtst-dev libxdamage-dev"
  [window]="xvfb xauth xdotool x11-utils imagemagick fontconfig openbox"
  [bench]="xvfb openbox sgt-puzzles"
  [tiled]="tiled imagemagick"
  [lint]="clang-format clang-tidy shellcheck"
  [art]="librsvg2-bin optipng fonts-quicksand"
  [fresh]="mmdebstrap"
)

# need GROUP...: installs whatever is missing of those groups' packages.
need() {
  local group package wanted=() missing=() asRoot=()
  for group in "$@"; do
    for package in ${packages[$group]}; do wanted+=("$package"); done
  done

  if ! command -v apt-get >/dev/null; then
    echo "There is no apt here. Install your system's equivalents of: ${wanted[*]}" >&2
    return
  fi

  for package in "${wanted[@]}"; do
    if [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) != installed* ]]; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0

  echo "Installing: ${missing[*]}"
  ((EUID == 0)) || asRoot=(sudo)
  "${asRoot[@]}" apt-get update -qq
  "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
