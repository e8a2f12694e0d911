#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of scripted play, again and again, and checks
# after each kill that the store is intact, that the game starts again over it, and that no
# solved level was lost (the level sets' solved bits only grow). Two copies of the game play
# on the one store at the same time, the second the same levels in the opposite order, and each
# is killed at a moment of its own. A level counts once its save has landed in the file (the
# game writes saves in order on a thread of its own): every bit found there at one check must
# be there at every later one, whichever copy wrote it and whichever copy was killed.
#   ./scripts/soak.sh [KILLS] [--preset NAME]        (default 200 kills, the dev build)
# Ends with one line: kills, restarts and losses; exits non-zero on any loss or damage.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=200
preset=dev
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset=$2; shift 2 ;;
    *) kills=$1; shift ;;
  esac
done
game=build/$preset/app/logoquiz
if [ ! -x "$game" ]; then
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" -j 8 --target logoquiz > /dev/null
fi
command -v sqlite3 > /dev/null || { echo "sqlite3 (the command) is needed for the checks" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store=$work/progress.sqlite3

# Scripted play: the car levels of sets 1 and 2 on the level grid's first screen whose names
# are plain A-Z letters (and gaps), each typed in and left again; the second copy plays them
# from the last.
levels=$work/levels.txt
{
  level=0
  sed -n 's/^    "name": "\(.*\)",$/\1/p' catalogue/data/cars.json | head -60 | while read -r name; do
    level=$((level + 1))
    set_no=$(((level - 1) / 30 + 1))
    in_set=$(((level - 1) % 30 + 1))
    letters=$(printf '%s' "$name" | tr -d ' -')
    case $letters in *[!A-Z]*) continue ;; esac
    [ "$in_set" -le 18 ] || continue  # the rows the level grid shows without scrolling
    # One level a line, its commands apart by "|".
    echo "tap LvlSel_But_$set_no|wait 0.5|tap Lvl_But_$in_set|wait 0.6|type $letters|wait 0.6|key Escape|wait 0.4|key Escape|wait 0.4"
  done
} > "$levels"
play=$work/play.txt
play2=$work/play2.txt
for order in cat tac; do
  {
    echo "scene LogoGm_AllGms"
    echo "wait 1"
    echo "tap PlayTheGame"
    echo "wait 0.5"
    echo "tap Open_Game_But_1"
    echo "wait 0.5"
    $order "$levels" | tr '|' '\n'
    echo "quit"
  } > "$([ "$order" = cat ] && echo "$play" || echo "$play2")"
done

# The solved bits of every level set, one "key value" a line.
solved() {
  sqlite3 "$store" "SELECT key, value FROM prefs WHERE key GLOB 'GmTyp*LevelNum*' ORDER BY key"
}

restarts=0
losses=0
damaged=0
before=$work/before.txt
: > "$before"
for ((k = 1; k <= kills; k++)); do
  # Every 25 kills the store starts empty again, so that levels keep being solved and saved.
  if [ $((k % 25)) -eq 0 ]; then
    rm -f "$store" "$store-wal" "$store-shm"
    : > "$before"
  fi
  "$game" --headless --script "$play" --store "$store" > /dev/null 2> "$work/err.txt" &
  pid=$!
  "$game" --headless --script "$play2" --store "$store" > /dev/null 2> "$work/err2.txt" &
  pid2=$!
  # Each 50 ms to 6 s into its run: start-up, the migration, taps, and the writes of solved
  # levels; the first kill, then the second.
  read -r first second < <(awk -v a=$RANDOM -v b=$RANDOM 'BEGIN {
    x = 0.05 + (a % 5950) / 1000; y = 0.05 + (b % 5950) / 1000
    if (x > y) { t = x; x = y; y = t }
    printf "%.3f %.3f\n", x, y - x }')
  victims=("$pid" "$pid2")
  [ $((RANDOM % 2)) -eq 0 ] || victims=("$pid2" "$pid")
  {  # bash's own note of each killed copy is not wanted
    sleep "$first"
    kill -KILL "${victims[0]}" || true
    sleep "$second"
    kill -KILL "${victims[1]}" || true
    wait "$pid" || true
    wait "$pid2" || true
  } 2> /dev/null

  check=$(sqlite3 "$store" "PRAGMA integrity_check" 2>&1 || true)
  if [ "$check" != ok ]; then
    echo "kill $k: the store is damaged: $check" >&2
    damaged=$((damaged + 1))
  fi
  # The game starts again over the store, with no complaint about it.
  if ! "$game" --headless --frames 2 --store "$store" > /dev/null 2> "$work/err.txt" ||
    grep -q "damaged\|cannot" "$work/err.txt"; then
    echo "kill $k: the game did not start cleanly again: $(cat "$work/err.txt")" >&2
    damaged=$((damaged + 1))
  else
    restarts=$((restarts + 1))
  fi
  solved > "$work/after.txt"
  while read -r key value; do
    now=$(awk -v k="$key" '$1 == k { print $2 }' FS='|' "$work/after.txt")
    if [ -z "$now" ] || [ $((value & ~now)) -ne 0 ]; then
      echo "kill $k: $key lost solved levels: $value, now ${now:-missing}" >&2
      losses=$((losses + 1))
    fi
  done < <(tr '|' ' ' < "$before")
  cp "$work/after.txt" "$before"
done
echo "soak: $kills kills of two copies, $restarts clean restarts, $damaged damaged, $losses losses;" \
  "solved at the end: $(tr '\n' ' ' < "$before")"
[ "$damaged" -eq 0 ] && [ "$losses" -eq 0 ]
