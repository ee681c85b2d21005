#!/usr/bin/env bash
# Builds the source package of the package folder given in a clean, minimal Debian 12 made by
# mmdebstrap (the buildd variant: essential packages and build-essential), with nothing else
# installed but what debian/control declares, as a non-root user: a build dependency missing
# from debian/control fails here. The packages it makes go to <package folder>/chroot; it says
# whether the game's .deb is the same as the host's.
#
# Needs root (for the chroot), mmdebstrap and Debian's mirror.
# Usage: check-chroot-build.sh <package folder>
set -euo pipefail

folder=$(readlink -f "${1:?usage: check-chroot-build.sh <package folder>}")
[ "$(id -u)" -eq 0 ] || { echo "check-chroot-build.sh needs root for its chroot" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "install mmdebstrap first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source" "$work/out"
dsc=$(ls "$folder"/quillorn_*.dsc)
# The .dsc names its other files; they lie beside it.
cp "$dsc" "$work/source/"
for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$dsc"); do
  cp "$folder/$file" "$work/source/"
done
deb=$(basename "$(ls "$folder"/quillorn_*.deb)")

# Runs in the chroot as the builder: unpack, then build the binary packages.
cat >"$work/source/build.sh" <<'SCRIPT'
set -eu
cd /build
dpkg-source --extract quillorn_*.dsc tree >/dev/null 2>&1
cd tree
DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc
SCRIPT

echo "== a clean Debian 12, the build dependencies, the build"
start=$(date +%s)
# mmdebstrap runs the hooks in a chroot of its own and throws it away; /dev/null takes no image.
mmdebstrap --variant=buildd --quiet \
  --aptopt='APT::Install-Recommends "false"' \
  --customize-hook='mkdir "$1/build"' \
  --customize-hook="sync-in $work/source /build" \
  --customize-hook='chroot "$1" useradd --home-dir /build builder' \
  --customize-hook='chroot "$1" chown -R builder:builder /build' \
  --customize-hook='chroot "$1" sh -c "cd /build && apt-get build-dep --yes --quiet ./quillorn_*.dsc >/build/deps.log 2>&1 || { tail -30 /build/deps.log; exit 1; }"' \
  --customize-hook='chroot --userspec=builder:builder "$1" env -i PATH=/usr/bin:/bin HOME=/build LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH='"${SOURCE_DATE_EPOCH:-}"' sh /build/build.sh >"$1/build/build.log" 2>&1 || { tail -60 "$1/build/build.log"; exit 1; }' \
  --customize-hook="sync-out /build $work/out" \
  bookworm /dev/null
echo "built in $(($(date +%s) - start)) s"

test -s "$work/out/$deb" || { echo "the chroot build made no $deb" >&2; exit 1; }
# Kept for a maintainer beside the host's, with the build's log.
rm -rf "$folder/chroot"
mkdir "$folder/chroot"
cp "$work/out"/*.deb "$work/out"/*.buildinfo "$work/out/build.log" "$folder/chroot/"
# The same bytes only while the host has the same package versions as the mirror: said, not
# required.
if cmp -s "$folder/chroot/$deb" "$folder/$deb"; then
  echo "$deb: the same bytes as the host's build"
else
  echo "$deb: differs from the host's build (other package versions on the host?)"
fi
