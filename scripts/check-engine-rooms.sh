#!/usr/bin/env bash
# The engine's rooms stand on one another in one order, each including only from itself and
# the rooms below it: an include that runs back up is named, with the rooms it joins.
set -euo pipefail
cd "$(dirname "$0")/.."
rooms=(events files text render scene assets audio platform ui)
rank() {
  local i
  for i in "${!rooms[@]}"; do [ "${rooms[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo "unknown engine room: $1" >&2
  exit 1
}
upward=0
for room in "${rooms[@]}"; do
  own=$(rank "$room")
  while IFS= read -r file; do
    while IFS= read -r included; do
      if [ "$(rank "$included")" -gt "$own" ]; then
        echo "$file includes from engine/$included, a room above engine/$room" >&2
        upward=1
      fi
    done < <(sed -n 's|^#include "engine/\([a-z_]*\)/.*"|\1|p' "$file")
  done < <(git ls-files "src/engine/$room/*.cpp" "src/engine/$room/*.h")
done
for dir in src/engine/*/; do rank "$(basename "$dir")" > /dev/null; done
[ "$upward" -eq 0 ] || exit 1
echo "every engine room includes only from itself and the rooms below: ${rooms[*]}"
