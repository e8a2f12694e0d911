#!/usr/bin/env bash
# How the asset build grows with the catalogue: builds the game's sheets from the catalogue as it
# is and from scratch copies several times as large (tools/scale_catalogue.cmake), and prints
# each build's time and peak memory beside the first's.
#
#   bench/asset_growth.sh [--preset release] [--effort N] [FACTOR...]     (default: 4 10)
#
# Goal: at most 5 times the time at 4 times the catalogue, 12 times at 10, and 1.5 GB at 10.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
effort=9
factors=()
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset="$2"; shift 2 ;;
    --effort) effort="$2"; shift 2 ;;
    *) factors+=("$1"); shift ;;
  esac
done
[ ${#factors[@]} -eq 0 ] && factors=(4 10)
tool="build/$preset/tools/assetgen/assetgen"
fonts="build/$preset/data/fonts"
[ -x "$tool" ] && [ -d "$fonts" ] || { echo "build the $preset preset first"; exit 1; }
scratch="build/$preset/asset-growth"
rm -rf "$scratch"
mkdir -p "$scratch"

# One build: "<seconds> <peak kB>".
build() {
  local catalogue="$1" out="$2"
  mkdir -p "$out"
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$tool" --assets assets \
    --catalogue "$catalogue/data" --categories "$catalogue/categories.json" \
    --facts "$catalogue/facts" --out "$out/data/" --contact "$out/contact" \
    --font-regular "$fonts/NotoSans-Regular.ttf" --font-bold "$fonts/NotoSans-Bold.ttf" \
    --sheet-effort "$effort" >"$out/log.txt" 2>&1 || { echo "the build failed: $out/log.txt"; exit 1; }
  cat "$out/time.txt"
}

read -r base_s base_kb < <(build catalogue "$scratch/1")
printf "%-8s %10s %10s %12s\n" factor seconds peak_MB time_ratio
printf "%-8s %10.1f %10.0f %12.2f\n" 1 "$base_s" "$((base_kb / 1024))" 1
for f in "${factors[@]}"; do
  cmake -DFACTOR="$f" -DOUT="$scratch/catalogue-$f" -P tools/scale_catalogue.cmake >/dev/null
  read -r s kb < <(build "$scratch/catalogue-$f" "$scratch/$f")
  printf "%-8s %10.1f %10.0f %12.2f\n" "$f" "$s" "$((kb / 1024))" "$(echo "$s / $base_s" | bc -l)"
done
