#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for SECONDS:
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]        (default 60 s, every target)
# Targets: layout script slicing store options label pack decode. Each starts from its seeds in
# fuzz/seeds/<target> (crash inputs found before among them) and the game's real files; what
# it learns gathers in build/fuzz/corpus/<target>. A crash or a leak is kept in
# build/fuzz/crashes/<target>/ and fails the run. One summary line a target: runs and crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
# Leaks inside the SDL libraries themselves, by name; every other leak fails the run.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(layout script slicing store options label pack decode)

cmake --preset fuzz > /dev/null
# The targets alone: they need the engine, not the game's pictures.
cmake --build --preset fuzz -j 8 --target fuzzers > /dev/null

root=$PWD
out=$root/build/fuzz
mkdir -p "$out/logs"
failed=0
for t in "${targets[@]}"; do
  bin=$out/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no fuzz target $t" >&2; exit 2; }
  corpus=$out/corpus/$t
  crashes=$out/crashes/$t
  mkdir -p "$corpus" "$crashes"
  # The real files: layouts, slicing files and the scripts the screens are played with.
  case $t in
    layout) cp scenes/*/*.layout.json "$corpus/" ;;
    slicing) cp build/*/data/*.json "$corpus/" 2> /dev/null || true ;;
    decode) for f in build/*/data/fonts/NotoSansThai-Regular.ttf build/*/data/Sounds/*TapSound.wav \
                 build/*/data/Icons/*.webp; do
              [ -f "$f" ] && cp "$f" "$corpus/$(echo "$f" | tr / _)"
            done ;;
    pack) for f in build/*/data/packs/*/pack.json; do
            [ -f "$f" ] && cp "$f" "$corpus/$(echo "$f" | tr / _)"
          done ;;
  esac
  work=$(mktemp -d)
  log=$out/logs/$t.log
  status=0
  (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "$root/fuzz/seeds/$t" > "$log" 2>&1) || status=$?
  rm -rf "$work"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$crashes" -type f | wc -l)
  echo "$t: ${runs:-?} runs in ${seconds} s, $found crash files, exit $status (log: build/fuzz/logs/$t.log)"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ] || failed=1
done
exit $failed
