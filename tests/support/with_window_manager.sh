#!/usr/bin/env bash
# Runs a command on an X display of its own, of the size asked, with a window manager on it as
# a player's desktop has one: X alone has no fullscreen and no resizing by the user. The
# command sees QUILLORN_WINDOW_MANAGER set, and its status is this script's.
#
#   with_window_manager.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail
screen=$1
shift

t=$(mktemp -d)
xvfb=
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$t"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp 5>"$t/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do [ -s "$t/display" ] && break; sleep 0.05; done
[ -s "$t/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$t/display")

# Its own home, so that no user's openbox settings take part.
HOME="$t" XDG_CONFIG_HOME="$t" openbox --sm-disable 2>"$t/openbox.log" &
wm=$!
# Ready once it announces itself on the root window, as the desktop standards ask.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { cat "$t/openbox.log" >&2; exit 1; }
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "no window manager" >&2; exit 1; }

status=0
QUILLORN_WINDOW_MANAGER=openbox "$@" || status=$?
exit "$status"
