#!/usr/bin/env bash
# Runs a command with a sound server of its own, as on a player's machine: PulseAudio with one
# null sink (no sound card needed), stopped again when the command ends. Without one, SDL tries
# the sound card, finds none and falls back to silence, which is not what a player's start-up
# costs.
#
#   with-sound-server.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -m 700 "$dir/run"
cat > "$dir/server.pa" <<PA
load-module module-null-sink sink_name=quillorn_bench rate=44100 channels=2
set-default-sink quillorn_bench
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native
PA
pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --disallow-exit --log-target="file:$dir/server.log" &
server=$!
export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$dir/run/native"
for _ in $(seq 100); do
  pactl info > /dev/null 2>&1 && break
  sleep 0.1
done
pactl info > /dev/null 2>&1 || { echo "$0: the sound server did not start" >&2; exit 1; }
"$@"
