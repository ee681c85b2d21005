#!/usr/bin/env bash
# The game starved (one CPU shared with three busy loops) under a flood of keystrokes and
# pointer motion from the X server, far faster than any device makes them: its memory stays
# flat, and Escape pressed in the middle of the flood ends it within a second.
set -euo pipefail
program=$1
flood=$2
SECONDS_OF_FLOOD=20
ROUNDS=1500  # a second: 12,000 keystrokes and as many pointer moves, on a quiet machine
MAX_GROWTH_KB=$((48 * 1024))

t=$(mktemp -d)
xvfb=
game=
busy=()
cleanup() {
  [ -z "$game" ] || kill -9 "$game" 2>/dev/null || true
  [ -z "$xvfb" ] || kill -9 "$xvfb" 2>/dev/null || true
  # timeout passes the signal on to its loop.
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$t"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$t/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$t/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$t/display")

# The last CPU this test may use, for the game and three loops that keep it busy.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
for _ in 1 2 3; do
  # Bounded, so that no loop outlives a test that is itself killed.
  taskset -c "$cpu" timeout 120 sh -c 'while :; do :; done' &
  busy+=($!)
done

cd "$t"
# In a sanitizer build, leaks are the window tier's to find: the program's exit leaves the
# software renderer's blocks unreachable, which is not this test's subject.
sanitized=
if nm -D "$program" 2>/dev/null | grep -q __asan_init; then sanitized=1; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
HOME=$t XDG_DATA_HOME=$t/data SDL_AUDIODRIVER=dummy taskset -c "$cpu" "$program" 2>"$t/err.txt" &
game=$!
for _ in $(seq 600); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Quillorn"' && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" || { echo "FAIL: the game did not start"; cat "$t/err.txt"; exit 1; }

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$game/status"; }
# The flood is made for a game on a quarter of a CPU. A machine busy with other work gives it
# less: the flood is then cut in proportion, so that what is tested is the game, not the
# machine. Measured on one of the loops while the game idles on the title (a third then).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
loop=$(pgrep -P "${busy[0]}" | head -n 1)
before=$(cpu_ticks "$loop")
sleep 2
share_percent=$((($(cpu_ticks "$loop") - before) * 100 / (2 * $(getconf CLK_TCK))))
rounds=$((ROUNDS * share_percent * 3 / 100))
[ "$rounds" -le "$ROUNDS" ] || rounds=$ROUNDS
[ "$rounds" -ge 200 ] || rounds=200
echo "one loop had ${share_percent}% of its CPU: $rounds rounds a second"
timeout $((SECONDS_OF_FLOOD + 30)) "$flood" "$SECONDS_OF_FLOOD" "$rounds" >"$t/strokes" &
flooder=$!
sleep 5
settled=$(rss)
sleep $((SECONDS_OF_FLOOD - 7))
late=$(rss)
echo "memory under the flood: ${settled} kB after 5 s, ${late} kB after $((SECONDS_OF_FLOOD - 2)) s"
start=$(date +%s%N)
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.02; done
ended=$(date +%s%N)
wait "$flooder" || true
echo "keystrokes: $(cat "$t/strokes"); Escape answered in $(((ended - start) / 1000000)) ms"
if kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the game still runs 2 s after Escape"
  exit 1
fi
[ $((ended - start)) -le 1000000000 ] || { echo "FAIL: Escape took over a second"; exit 1; }
# A sanitizer's allocator holds freed memory back on purpose: there the figure measures it.
if [ -n "${sanitized:-}" ]; then
  echo "memory not judged: a sanitizer build"
elif [ $((late - settled)) -gt $MAX_GROWTH_KB ]; then
  echo "FAIL: memory grew under the flood"
  exit 1
fi
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$t/err.txt"; exit 1; }
