#!/usr/bin/env bash
# The sound library, and the codec libraries behind it, are loaded only when sound is opened:
# a headless run starts without them. Usage: sound_library.sh PROGRAM STORE.
set -euo pipefail
program=$1 store=$2
rm -f "$store"
loads=$(LD_DEBUG=files "$program" --headless --frames 10 --store "$store" 2>&1 >/dev/null)
rm -f "$store"
# The loader's report works: the text library is among the loads.
grep -q "file=libSDL2_ttf" <<<"$loads" || { echo "FAIL: no loads reported"; exit 1; }
if grep -q "file=libSDL2_mixer" <<<"$loads"; then
  echo "FAIL: a headless run loaded the sound library"
  exit 1
fi
echo "ok"
