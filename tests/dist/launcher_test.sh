#!/usr/bin/env bash
# The installed launcher, in a moved tree with a stand-in program that prints where it was
# started and its arguments: the folder it enters for each way the data home can be set,
# reached directly and through a link on the PATH; and the game playing without saving where
# no folder can be had.
set -euo pipefail
launcher=$1 gamesdir=$2 programdir=$3

t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
root=$t/moved/tree
mkdir -p "$root/$gamesdir" "$root/$programdir" "$t/bin" "$t/elsewhere"
cp "$launcher" "$root/$gamesdir/quillorn"
printf '#!/bin/sh\necho "$(pwd)$*"\n' >"$root/$programdir/quillorn"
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

# A data folder that cannot be made, or no HOME: the game plays without saving, after one
# line of the game's own.
mkdir -p "$t/h6/.local/share" && touch "$t/h6/.local/share/quillorn"
mkdir -p "$t/h8" && chmod 555 "$t/h8"
without_saving() {  # without_saving NAME ENV...
  local name=$1 out said
  shift
  out=$(cd "$t/elsewhere" && env -i PATH="$t/bin:/usr/bin:/bin" "$@" quillorn 2>"$t/said") ||
    out="exit $?"
  said=$(cat "$t/said")
  if [ "$out" != "$t/elsewhere--no-saving" ]; then
    echo "FAIL $name: started as '$out', wanted the game without saving"
    failures=$((failures + 1))
  elif [ "$(printf '%s\n' "$said" | wc -l)" != 1 ] || [ "${said#quillorn: }" = "$said" ] ||
    [ "${said%the game plays without saving}" = "$said" ]; then
    echo "FAIL $name: not one line of the game's own: $said"
    failures=$((failures + 1))
  fi
}
without_saving "a file in the folder's place" HOME="$t/h6"
without_saving "HOME unset"
# Root may write anywhere: a read-only home is only one for others.
if [ "$(id -u)" != 0 ]; then
  without_saving "a read-only home" HOME="$t/h8"
elif command -v setpriv >/dev/null; then
  chmod 777 "$t" "$t/elsewhere" && chmod -R a+rX "$t"
  out=$(cd "$t/elsewhere" && setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH="$t/bin:/usr/bin:/bin" HOME="$t/h8" quillorn 2>/dev/null) || out="exit $?"
  [ "$out" = "$t/elsewhere--no-saving" ] ||
    { echo "FAIL a read-only home: started as '$out'"; failures=$((failures + 1)); }
fi

# Started however a player or a desktop may start it: by a relative path, by sh, through a
# link reached by a relative path, from the launcher's own folder.
ways() {  # ways NAME FOLDER COMMAND...
  local name=$1 from=$2 got
  shift 2
  got=$(cd "$from" && env -i PATH=/usr/bin:/bin HOME="$t/h7" "$@") || got="exit $?"
  if [ "$got" != "$t/h7/.local/share/quillorn" ]; then
    echo "FAIL $name: started in '$got'"
    failures=$((failures + 1))
  fi
}
ways "./quillorn in its folder" "$root/$gamesdir" ./quillorn
ways "sh quillorn in its folder" "$root/$gamesdir" sh quillorn
ways "a relative path" "$root" "$gamesdir/quillorn"
ways "a link by a relative path" "$t" bin/quillorn
ways "sh and a link" "$t/bin" sh quillorn
ways "an absolute path" / "$root/$gamesdir/quillorn"

exit "$failures"
