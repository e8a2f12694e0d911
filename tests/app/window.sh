#!/usr/bin/env bash
# The game's window on an X server: it carries its minimum size for the window manager, and it
# opens where and as large as it was left, unless that place no longer fits the screen; it loads
# the sound library, which a headless run does without (sound_library.sh); and its loop keeps to
# 60 frames a second.
# Usage: window.sh PROGRAM STORE. Skipped (77) without Xvfb, xdotool, xprop and xwininfo.
set -euo pipefail
program=$1 store=$2
for tool in Xvfb xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export SDL_AUDIODRIVER=dummy
rm -f "$store"

fail() { echo "FAIL: $*"; exit 1; }
# Starts the game for a few seconds and sets $w to its window once it shows.
start() {
  "$program" --store "$store" --frames 240 >"$work/out" 2>&1 &
  game_pid=$!
  w=$(timeout 20 xdotool search --sync --onlyvisible --name "Logo Quiz" | head -1)
  [ -n "$w" ] || fail "no window"
}
finish() {
  wait "$game_pid" || fail "the game ended with $?: $(cat "$work/out")"
  game_pid=
}
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

start
# The window may be made anew while the game sets up its drawing: the hint is asked of the
# window that stays, given a few seconds on a busy machine.
hinted=
for _ in $(seq 50); do
  w=$(xdotool search --onlyvisible --name "Logo Quiz" | tail -1)
  if [ -n "$w" ] && xprop -id "$w" WM_NORMAL_HINTS 2>/dev/null |
    grep -q "program specified minimum size: 360 by 576"; then
    hinted=1
    break
  fi
  sleep 0.1
done
[ -n "$hinted" ] || fail "no minimum size for the window manager: $(xprop -id "$w" WM_NORMAL_HINTS)"
# A window plays sound: the sound library is loaded once the game shows.
grep -q libSDL2_mixer "/proc/$game_pid/maps" || fail "no sound library loaded for a window"
xdotool windowsize "$w" 500 800 windowmove "$w" 100 50
finish

start
[ "$(geometry "$w")" = "100 50 500 800" ] || fail "not where it was left: $(geometry "$w")"
xdotool windowmove "$w" 5000 5000  # beyond the screen, as when a second display is gone
finish

start
read -r x y width height <<<"$(geometry "$w")"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 1024 ] ||
  fail "a place off the screen was taken: $x $y $width $height"
finish

# The main menu, always moving, draws 60 frames a second and no more, however early or late
# each sleep between frames ends.
printf 'run 1\nrun 3\nquit\n' >"$work/menu.txt"
LOGOQUIZ_REPORT_RUN_CPU=1 "$program" --store "$store" --size 800x1280 --script "$work/menu.txt" \
  >"$work/out" 2>&1 || fail "the game ended with $?: $(cat "$work/out")"
frames=$(awk '/^run cpu/ {n = $NF} END {print n}' "$work/out")
[ -n "$frames" ] && [ "$frames" -le 181 ] || fail "not 60 frames a second: $frames in 3 seconds"
echo "ok"
