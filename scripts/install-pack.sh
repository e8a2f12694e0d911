#!/usr/bin/env bash
# Builds the brand pack from this source tree and installs it for you, where an installed game
# (a distribution's, which leaves the pack out) reads it at its next start:
#   ./scripts/install-pack.sh [--preset NAME] [--to DIR]
# Default: the release preset, into $XDG_DATA_HOME/logoquiz/packs/ (~/.local/share/logoquiz/
# packs/), replacing an earlier copy whole. Remove that folder's brands/ to play without it.
# Build the pack from the same release of the game as the one installed: its pictures are
# numbered by the catalogue's levels.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
dest=
while [ $# -gt 0 ]; do
  case $1 in
    --preset) preset=$2; shift 2 ;;
    --to) dest=$2; shift 2 ;;
    *) echo "usage: $0 [--preset NAME] [--to DIR]" >&2; exit 2 ;;
  esac
done

base=${XDG_DATA_HOME:-}
[[ $base == /* ]] || base=$HOME/.local/share
if [ -z "$dest" ]; then
  # The game reads the player's folder only when it is theirs alone.
  mkdir -p "$base"
  mkdir -p -m 0700 "$base/logoquiz"
  dest=$base/logoquiz/packs
fi

cmake --preset "$preset" -DLOGOQUIZ_BRAND_PACK=ON > /dev/null
cmake --build --preset "$preset" --target assets
src=build/$preset/data/packs/brands
[ -f "$src/pack.json" ] || { echo "no brand pack in $src" >&2; exit 1; }

mkdir -p "$dest"
rm -rf "$dest/.brands.new"
cp -r "$src" "$dest/.brands.new"
rm -rf "$dest/brands"
mv "$dest/.brands.new" "$dest/brands"
echo "The brand pack is in $dest/brands; the game shows it from its next start (Game Info names it)."
