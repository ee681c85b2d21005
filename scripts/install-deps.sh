#!/usr/bin/env bash
# Installs the Debian packages one kind of work needs, and nothing more:
#
#   install-deps.sh play      build and play the game (the default)
#   install-deps.sh test      play, plus the test frameworks, the benchmarks and Xvfb
#   install-deps.sh package   test, plus what builds and checks the .deb and the sources
#   install-deps.sh dev       test, plus what regenerates the assets, profiles a walk and
#                             formats the sources
#
# Safe to run again: when every package is present, apt is not touched at all.
set -euo pipefail

PLAY=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libopenscenegraph-dev libtinygltf-dev nlohmann-json3-dev libfreetype-dev libfontconfig-dev
  libgl1-mesa-dev libgl1-mesa-dri libx11-dev
  libboost-locale-dev gettext
  fonts-vlgothic
)
TEST=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils libxtst-dev
  pulseaudio pulseaudio-utils openbox xdotool
)
# dpkg-shlibdeps (dpkg-dev) and file compute the package's dependencies; the rest check it and
# play it under Xvfb, and check the sources' format.
PACKAGE=(
  dpkg-dev debhelper file lintian desktop-file-utils appstream xdotool
  clang-format mmdebstrap
)
DEV=(
  python3 python3-pil python3-numpy python3-scipy lame
  valgrind clang-format
)

case "${1:-play}" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${PLAY[@]}" "${TEST[@]}") ;;
  package) PACKAGES=("${PLAY[@]}" "${TEST[@]}" "${PACKAGE[@]}") ;;
  dev) PACKAGES=("${PLAY[@]}" "${TEST[@]}" "${DEV[@]}") ;;
  *)
    echo "usage: $0 [play|test|package|dev]" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
