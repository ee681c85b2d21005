#!/usr/bin/env bash
# Installs a built quillorn .deb into a bare Debian 12 made by mmdebstrap, as a player's apt
# would, and plays it there: the install's figures (packages, download and installed size,
# with and without Recommends), the game started from the PATH and from its desktop entry
# under Xvfb as a new user, a piece of music the player put into the data folder loaded
# before the bundled one, then a purge that leaves nothing of the package behind.
#
# A maintainer's check, which CI runs when it runs as root: it needs root (for the chroot),
# mmdebstrap and Debian's mirror. Usage: check-install.sh quillorn_VERSION_ARCH.deb
set -euo pipefail

deb=$(readlink -f "${1:?usage: check-install.sh quillorn_VERSION_ARCH.deb}")
[ "$(id -u)" -eq 0 ] || { echo "check-install.sh needs root for its chroot" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "install mmdebstrap first" >&2; exit 2; }

work=$(mktemp -d)
root=$work/root
cleanup() {
  for mount in dev/shm dev/pts dev proc; do umount "$root/$mount" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

echo "== a bare Debian 12"
mmdebstrap --variant=apt --quiet bookworm "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
cp "$deb" "$root/tmp/quillorn.deb"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# mmdebstrap leaves no package lists behind.
in_root apt-get update --quiet >"$work/update.log" 2>&1 || { cat "$work/update.log"; exit 1; }

echo "== what the install takes"
figures() {
  # apt's own summary: how many packages, how much to fetch, how much room.
  in_root apt-get install --simulate "$@" /tmp/quillorn.deb | grep -E 'newly installed' || true
  in_root apt-get install --assume-no "$@" /tmp/quillorn.deb 2>/dev/null |
    grep -E '^(Need to get|After this operation)' || true
}
echo "-- with Recommends"
figures
echo "-- without Recommends"
figures --no-install-recommends

echo "== install"
in_root apt-get install --yes --quiet /tmp/quillorn.deb >"$work/install.log" 2>&1 || {
  tail -30 "$work/install.log"
  exit 1
}
test -x "$root/usr/games/quillorn"
# What the check itself plays with, installed after the figures.
in_root apt-get install --yes --quiet --no-install-recommends xvfb xauth xdotool \
  >>"$work/install.log" 2>&1
in_root useradd --create-home player

# Starts the game as the player by `command` under Xvfb, Enter and Enter into a game, then
# Escape; the settings file must appear in the player's data folder and the game exit 0.
play() {
  local command=$1
  in_root rm -f /home/player/.local/share/quillorn/config.json
  cat >"$root/tmp/play.sh" <<EOF
set -eu
cd /tmp
$command >/tmp/out.txt 2>/tmp/err.txt &
game=\$!
window=\$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillorn\$' | head -n 1)
xdotool mousemove --window "\$window" 400 300
sleep 2
xdotool key Return
sleep 2
xdotool key Return
for _ in \$(seq 60); do
  [ -s "\$HOME/.local/share/quillorn/config.json" ] && break
  sleep 0.5
done
test -s "\$HOME/.local/share/quillorn/config.json" || { echo "no config.json" >&2; kill \$game; exit 1; }
xdotool key Escape
wait \$game
EOF
  chmod 644 "$root/tmp/play.sh"
  chroot --userspec=player:player "$root" env -i PATH=/usr/games:/usr/bin:/bin HOME=/home/player \
    LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" sh /tmp/play.sh
  cat "$root/tmp/err.txt" >&2
}

echo "== started from the PATH"
play quillorn
echo "== started as the desktop entry says"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/quillorn.desktop")
echo "Exec=$exec_line"
play "$exec_line"

echo "== music the player put into the data folder"
# A cut copy of the title's music: the game names it as damaged only if it read the player's
# copy before the bundled one.
music=sounds/gambaro_no_theme.mp3
player_sounds=$root/home/player/.local/share/quillorn/sounds
mkdir -p "$player_sounds"
head -c 20000 "$root/usr/share/games/quillorn/$music" >"$player_sounds/$(basename "$music")"
chown -R 1000:1000 "$root/home/player/.local"
play quillorn 2>"$work/music.txt" || { cat "$work/music.txt" >&2; exit 1; }
grep -q "\"$music\" is damaged" "$work/music.txt" || {
  echo "the game did not read the player's copy of $music" >&2
  cat "$work/music.txt" >&2
  exit 1
}
echo "the player's $music was read first"

echo "== purge"
in_root apt-get purge --yes --quiet quillorn >>"$work/install.log" 2>&1
for path in usr/games/quillorn usr/lib/games/quillorn usr/share/games/quillorn \
  usr/share/applications/quillorn.desktop usr/share/man/man6/quillorn.6.gz \
  usr/share/locale/en/LC_MESSAGES/quillorn.mo usr/share/doc/quillorn; do
  if [ -e "$root/$path" ] || [ -L "$root/$path" ]; then
    echo "the purge left /$path" >&2
    exit 1
  fi
done
test -d "$root/home/player/.local/share/quillorn" || { echo "the purge took the player's data" >&2; exit 1; }
echo "purged: nothing of the package is left; the player's own data is"
