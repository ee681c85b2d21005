#!/usr/bin/env bash
# The game's sources must not see SDL or tinygltf: the engine keeps both behind its own types.
# Each game source is preprocessed on its own (not in a unity batch, where a neighbour's
# includes would hide or fake a finding), and any SDL or tinygltf header it reaches is reported
# with the chain of includes that brought it in.
set -euo pipefail
cd "$(dirname "$0")/.."
CXX=${CXX:-g++}

check() {
  local source=$1
  # -H prints every header as it is opened, one dot per level of nesting.
  "$CXX" -std=c++20 -Isrc -E -H "$source" -o /dev/null 2>&1 | awk -v source="$source" '
    /^\.+ / {
      depth = index($0, " ") - 1
      chain[depth] = $2
      if ($2 ~ /\/SDL2\/|\/tiny_gltf\.h$/) {
        printf "%s reaches %s:\n  %s", source, $2, source
        for (i = 1; i < depth; i++) printf "\n  -> %s", chain[i]
        printf "\n"
        found = 1
        exit
      }
    }
    END { exit found }'
}
export -f check
export CXX

find src/quillorn src/program.cpp -name '*.cpp' | sort |
  xargs -P "$(nproc)" -I{} bash -c 'check "$1"' _ {} > /tmp/quillorn-header-check.$$ || true
if [ -s /tmp/quillorn-header-check.$$ ]; then
  cat /tmp/quillorn-header-check.$$
  rm -f /tmp/quillorn-header-check.$$
  echo "game code sees SDL or tinygltf (above): keep them behind the engine's own types" >&2
  exit 1
fi
rm -f /tmp/quillorn-header-check.$$
echo "game code sees neither SDL nor tinygltf"
