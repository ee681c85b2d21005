#!/usr/bin/env bash
# The package of the build folder given, against one built again from a fresh clone of the same
# commit in another folder whose path holds a space, a little later, in another time zone and
# under a umask that lets the group write: the two files must hold the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
first=$(ls "$1"/quillorn_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
second_clone="$work/second clone"
git clone --quiet . "$second_clone"
sleep 2  # another second on every clock the build could read
(
  umask 002
  cd "$second_clone"
  TZ=Pacific/Kiritimati make package
) >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log"
  exit 1
}
second=$(ls "$second_clone"/build-release/quillorn_*.deb)
if cmp -s "$first" "$second"; then
  echo "reproducible: $(basename "$first") is the same from both builds ($(sha256sum <"$first" | cut -c1-16))"
  exit 0
fi
echo "NOT reproducible: $first and $second differ" >&2
dpkg-deb -c "$first" >"$work/first.list"
dpkg-deb -c "$second" >"$work/second.list"
diff "$work/first.list" "$work/second.list" >&2 || true
dpkg-deb -R "$first" "$work/a" && dpkg-deb -R "$second" "$work/b"
diff -rq "$work/a" "$work/b" >&2 || true
exit 1
