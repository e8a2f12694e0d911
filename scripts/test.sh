#!/usr/bin/env bash
# Builds the game and runs every test: a debug build with GCC, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer built with clang, then each fuzz target for a short while and a
# short run of the kill soak.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
jobs=$(nproc)

for preset in dev asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "== fuzz: each target for 20 s"
scripts/fuzz.sh 20

echo "== soak: two copies of the game killed 20 times during scripted play"
scripts/soak.sh 20
