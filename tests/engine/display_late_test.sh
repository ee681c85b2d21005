#!/usr/bin/env bash
# The game started on a display that is not yet taking clients (an X server still starting,
# or resetting after its last client left): it waits for it and opens its window. On a
# display that never comes it ends within seconds and gives SDL's reason.
set -euo pipefail
program=$1

t=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -z "$game" ] || kill -9 "$game" 2>/dev/null || true
  [ -z "$xvfb" ] || kill -9 "$xvfb" 2>/dev/null || true
  rm -rf "$t"
}
trap cleanup EXIT

# Display numbers no server holds now.
free_display() {
  local n
  for n in $(shuf -i 300-899); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}

# In a sanitizer build, leaks are the window tier's to find: the program's exit leaves the
# software renderer's blocks unreachable, which is not this test's subject.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

cd "$t"
late=$(free_display)
HOME=$t SDL_AUDIODRIVER=dummy DISPLAY=:$late "$program" 2>"$t/late.txt" &
game=$!
sleep 0.5
Xvfb ":$late" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
  xwininfo -display ":$late" -root -tree 2>/dev/null | grep -q '"Quillorn"' && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$game" 2>/dev/null; then
  echo "FAIL: the game gave up on a display that came half a second later"
  cat "$t/late.txt"
  exit 1
fi
DISPLAY=:$late xdotool key Escape
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$t/late.txt"; exit 1; }

never=$(free_display)
start=$(date +%s)
status=0
HOME=$t SDL_AUDIODRIVER=dummy DISPLAY=:$never timeout 30 "$program" 2>"$t/never.txt" || status=$?
took=$(($(date +%s) - start))
cat "$t/never.txt"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status on a display that never came"; exit 1; }
[ "$took" -le 10 ] || { echo "FAIL: $took s before giving up"; exit 1; }
grep -q "^quillorn: the display :$never could not be opened (.\+)$" "$t/never.txt" ||
  { echo "FAIL: no reason given"; exit 1; }
