#!/usr/bin/env bash
# The installed launcher, in a moved tree with a stand-in program that prints where it was
# started: the folder it enters for each way the data home can be set, reached directly and
# through a link on the PATH.
set -euo pipefail
launcher=$1 gamesdir=$2 programdir=$3

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
root=$t/moved/tree
mkdir -p "$root/$gamesdir" "$root/$programdir" "$t/bin" "$t/elsewhere"
cp "$launcher" "$root/$gamesdir/quillorn"
printf '#!/bin/sh\npwd\n' >"$root/$programdir/quillorn"
chmod +x "$root/$gamesdir/quillorn" "$root/$programdir/quillorn"
ln -s "$root/$gamesdir/quillorn" "$t/bin/quillorn"

failures=0
expect() {  # expect NAME WANTED-FOLDER ENV...
  local name=$1 want=$2
  shift 2
  local got
  got=$(cd "$t/elsewhere" && env -i PATH="$t/bin:/usr/bin:/bin" "$@" quillorn) || got="exit $?"
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: started in '$got', wanted '$want'"
    failures=$((failures + 1))
  fi
}

expect "default data home" "$t/h1/.local/share/quillorn" HOME="$t/h1"
expect "XDG_DATA_HOME" "$t/xdg/quillorn" HOME="$t/h2" XDG_DATA_HOME="$t/xdg"
expect "empty XDG_DATA_HOME" "$t/h3/.local/share/quillorn" HOME="$t/h3" XDG_DATA_HOME=
expect "relative XDG_DATA_HOME" "$t/h4/.local/share/quillorn" HOME="$t/h4" XDG_DATA_HOME=rel
[ -d "$t/elsewhere/rel" ] && { echo "FAIL: a relative data home was created"; failures=$((failures + 1)); }

# A new folder is private; an existing one keeps its mode and its files.
[ "$(stat -c %a "$t/h1/.local/share/quillorn")" = 700 ] ||
  { echo "FAIL: new folder mode $(stat -c %a "$t/h1/.local/share/quillorn")"; failures=$((failures + 1)); }
mkdir -p "$t/h5/.local/share/quillorn" && chmod 755 "$t/h5/.local/share/quillorn"
echo '{}' >"$t/h5/.local/share/quillorn/config.json"
expect "existing folder" "$t/h5/.local/share/quillorn" HOME="$t/h5"
[ "$(stat -c %a "$t/h5/.local/share/quillorn")" = 755 ] && [ "$(cat "$t/h5/.local/share/quillorn/config.json")" = '{}' ] ||
  { echo "FAIL: an existing folder was changed"; failures=$((failures + 1)); }

# A data folder that cannot be made stops the launcher with a message, not the game elsewhere.
mkdir -p "$t/h6/.local/share" && touch "$t/h6/.local/share/quillorn"
if out=$(cd "$t/elsewhere" && env -i PATH="$t/bin:/usr/bin:/bin" HOME="$t/h6" quillorn 2>&1); then
  echo "FAIL: started with a file in the folder's place: $out"
  failures=$((failures + 1))
fi

exit "$failures"
