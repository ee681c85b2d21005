#!/usr/bin/env bash
# The game on a display that then stops: it ends within seconds, says why on stderr and exits
# with a non-zero status, instead of running on without a window.
set -euo pipefail
program=$1

t=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill -9 "$xvfb" 2>/dev/null
  rm -rf "$t"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$t/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$t/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$t/display")

cd "$t"
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" 2>"$t/err.txt" &
game=$!
# Until its window shows (a sanitizer build starts slowly), then a moment for the title.
for _ in $(seq 300); do
  xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"Quillorn"' && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -0 "$game" || { echo "FAIL: the game did not start"; cat "$t/err.txt"; exit 1; }
xwininfo -display "$display" -root -tree | grep -q '"Quillorn"' || { echo "FAIL: no window"; exit 1; }
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=

for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the game still runs 10 s after its display stopped"
  exit 1
fi
status=0
wait "$game" || status=$?
game=
cat "$t/err.txt"
[ "$status" -ne 0 ] || { echo "FAIL: exit status 0"; exit 1; }
grep -q "connection to the display was lost" "$t/err.txt" || { echo "FAIL: no word on stderr"; exit 1; }
