#!/usr/bin/env bash
# The packages of the package folder given, against those built again from a fresh clone of
# the same commit in another folder whose path holds a space, a little later, in another time
# zone and under a umask that lets the group write: each pair of files must hold the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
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
# The binary packages (the game and its debug symbols) and the source package's own files.
status=0
for first in "$1"/quillorn*.deb "$1"/quillorn_*.orig.tar.xz "$1"/quillorn_*.debian.tar.xz; do
  second="$second_clone/build-package/$(basename "$first")"
  if cmp -s "$first" "$second"; then
    echo "reproducible: $(basename "$first") is the same from both builds ($(sha256sum <"$first" | cut -c1-16))"
    continue
  fi
  status=1
  echo "NOT reproducible: $first and $second differ" >&2
  case $first in
    *.deb)
      dpkg-deb -c "$first" >"$work/first.list"
      dpkg-deb -c "$second" >"$work/second.list" || true
      diff "$work/first.list" "$work/second.list" >&2 || true
      rm -rf "$work/a" "$work/b"
      dpkg-deb -R "$first" "$work/a" && dpkg-deb -R "$second" "$work/b"
      diff -rq "$work/a" "$work/b" >&2 || true
      ;;
  esac
done
exit $status
