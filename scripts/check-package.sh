#!/usr/bin/env bash
# Checks a built quillorn .deb as a distribution would, then plays it from its extracted files:
# lintian on it, its debug symbols and its source package (no tag at any level), the desktop
# entry and the AppStream metainfo validated, and the launcher started under Xvfb from an
# unrelated folder with a new HOME: the window appears, Enter and Enter start a game,
# config.json appears in that HOME's data folder, Escape exits 0.
set -euo pipefail

# Inside Xvfb: start the extracted launcher and play (the variables come from the caller).
play() {
  cd "$elsewhere"
  # In English: the installed catalogue must be found from the extracted program.
  env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
    LANG=en_US.UTF-8 \
    "$root/usr/games/quillorn" >"$work/out.txt" 2>"$work/err.txt" &
  local game=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillorn$' | head -n 1)
  echo "window $window: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
  # Without a window manager the keyboard goes to the window under the pointer.
  xdotool mousemove --window "$window" 400 300
  # A scene takes its keys from its first frame on: give the title, then the menu, time to come.
  sleep 2
  xdotool key Return
  sleep 2
  xdotool key Return
  for _ in $(seq 60); do
    [ -s "$config" ] && break
    sleep 0.5
  done
  test -s "$config" || { echo "no $config after Enter, Enter" >&2; kill "$game"; exit 1; }
  xdotool key Escape
  local status=0
  wait "$game" || status=$?
  cat "$work/err.txt" >&2
  test "$status" -eq 0 || { echo "the game exited with $status" >&2; exit 1; }
}

if [ "${1:-}" = --play ]; then
  play
  exit 0
fi

deb=$(readlink -f "${1:?usage: check-package.sh quillorn_VERSION_ARCH.deb}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== lintian"
# The source package and the binary ones beside the .deb, at every level down to pedantic and
# experimental: any tag fails. What is so on purpose is overridden in debian/, with its reason.
folder=$(dirname "$deb")
lintian --pedantic --info --display-experimental --tag-display-limit 0 \
  --fail-on error,warning,info,pedantic,experimental \
  "$folder"/quillorn_*.dsc "$folder"/quillorn_*.changes

echo "== contents"
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -I "$deb" control
desktop-file-validate "$root"/usr/share/applications/quillorn.desktop
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/quillorn.png"
done
grep -q "<svg" "$root/usr/share/icons/hicolor/scalable/apps/quillorn.svg"
test -s "$root/usr/share/locale/en/LC_MESSAGES/quillorn.mo"
zcat "$root/usr/share/man/man6/quillorn.6.gz" | grep -q "LC_MESSAGES"
zcat "$root/usr/share/man/ja/man6/quillorn.6.gz" | grep -q "迷路"
font=$root/usr/share/games/quillorn/fonts/VL-PGothic-Regular.ttf
test -L "$font"
echo "font link: $(readlink "$font")"

echo "== debug symbols"
# debhelper strips the program and keeps its symbols in the -dbgsym package, under its build ID.
program=$root/usr/lib/games/quillorn/quillorn
build_id=$(readelf --notes "$program" | sed -n 's/^ *Build ID: *//p')
test -n "$build_id"
debug_file=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -x "$folder"/quillorn-dbgsym_*.deb "$work/dbgsym"
readelf --sections "$work/dbgsym/$debug_file" 2>/dev/null | grep -q '\.debug_info' ||
  { echo "no debug information for build ID $build_id" >&2; exit 1; }
if readelf --sections "$program" | grep -q '\.debug_info\|\.comment'; then
  echo "the installed program is not stripped" >&2
  exit 1
fi
echo "build ID $build_id: stripped, its symbols in $(basename "$folder"/quillorn-dbgsym_*.deb)"

echo "== play from the extracted files"
# The package depends on fonts-vlgothic; in this extracted root, the system's copy stands in
# for it where the package's link expects it.
mkdir -p "$root/usr/share/fonts/truetype"
ln -s /usr/share/fonts/truetype/vlgothic "$root/usr/share/fonts/truetype/vlgothic"
home=$work/home
elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere"
config=$home/.local/share/quillorn/config.json

export root home elsewhere config work
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --play

test ! -e "$elsewhere/config.json" || { echo "config.json written in the working folder" >&2; exit 1; }
if grep -q 'message catalogue' "$work/err.txt"; then
  echo "the extracted game did not read its English catalogue" >&2
  exit 1
fi
if grep -q 'asset' "$work/err.txt"; then
  echo "the extracted game missed an asset" >&2
  exit 1
fi
echo "settings written to \$HOME/.local/share/quillorn/config.json:"
cat "$config"
echo
echo "== package checked"
