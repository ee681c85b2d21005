#!/usr/bin/env bash
# Builds the Debian package the way Debian does, through debian/ (dpkg-buildpackage -b), from a
# copy of the files the repository holds (committed or not, ignored ones left out) in
# <folder>/quillorn-<version>. The .deb, its debug symbols (-dbgsym), the .buildinfo and the
# .changes land in <folder>, beside the source package (.dsc, .orig.tar.xz, .debian.tar.xz). Usage: build-package.sh <folder>
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: build-package.sh <folder>}
mkdir -p "$out"
out=$(cd "$out" && pwd)

version=$(dpkg-parsechangelog --show-field Version)
upstream=${version%-*}
program=$(sed -n 's/^project(quillorn VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ "$upstream" != "$program" ]; then
  echo "debian/changelog says $upstream, CMakeLists.txt says $program: make them agree" >&2
  exit 1
fi

tree=$out/quillorn-$upstream
rm -rf "$tree" "$out"/quillorn_* "$out"/quillorn-dbgsym_*
mkdir -p "$tree"
# Files deleted but not yet committed are left out, as they are from the work tree.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --create --null --files-from=- | tar --extract --directory="$tree"
# The tree as a fresh clone would give it under any umask and at any time: the modes git keeps,
# and every file as old as the build's clock (the last commit's, or else the changelog's).
: "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog --show-field Timestamp)}"
export SOURCE_DATE_EPOCH
chmod -R u+rwX,go=rX "$tree"
find "$tree" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# The source package beside it, for lintian and for a maintainer: the upstream tarball is the
# tree without debian/, packed the same whatever the clock, the owner or the locale.
echo "== the source package"
tar --create --directory="$out" --exclude="quillorn-$upstream/debian" --sort=name \
  --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  "quillorn-$upstream" | xz -6 --threads=1 >"$out/quillorn_$upstream.orig.tar.xz"
(cd "$out" && dpkg-source --build "quillorn-$upstream") >"$out/source.log" 2>&1 || {
  cat "$out/source.log" >&2
  exit 1
}

echo "== dpkg-buildpackage -b in $tree"
(
  cd "$tree"
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" dpkg-buildpackage -b -us -uc
) >"$out/build.log" 2>&1 || {
  tail -60 "$out/build.log"
  echo "the package build failed; its log: $out/build.log" >&2
  exit 1
}
ls -1 "$out"/quillorn_*.* "$out"/quillorn-dbgsym_*
