#!/usr/bin/env bash
# The Debian package made from this build by tools/package.sh: it holds the
# program (stripped), its module, resources, desktop entry, MIME types, icons,
# metainfo, manual page and copyright; it depends on what the program opens and
# starts; and lintian, where it is installed, finds no error in it.
#
#   package-contents.sh BUILD_DIR
set -euo pipefail
build="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HALCY_BUILD_DIR="$build" bash "$root/tools/package.sh" >/dev/null
packages=("$build"/halcy_*_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no package, or more than one: ${packages[*]}"; exit 1; }
deb="${packages[0]}"
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
[ "$(basename "$deb")" = "halcy_${version}_${arch}.deb" ] || fail "named $(basename "$deb")"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in ./usr/bin/halcy "./usr/lib/*/halcy/libhalcy-notes.so" ./usr/share/halcy/spritesheet/spritesheet-tolva.png \
            ./usr/share/halcy/lang/ja.mo ./usr/share/halcy/custom/contents.json ./usr/share/halcy/font/rounded-x-mplus-1p-bold.ttf \
            ./usr/share/applications/com.tolvaworks.halcy.desktop ./usr/share/mime/packages/com.tolvaworks.halcy.xml \
            ./usr/share/metainfo/com.tolvaworks.halcy.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/com.tolvaworks.halcy.svg \
            ./usr/share/man/man1/halcy.1.gz ./usr/share/doc/halcy/copyright ./usr/share/doc/halcy/changelog.gz; do
  # shellcheck disable=SC2053
  grep -qx -- "$(sed 's/\*/[^\/]*/g' <<<"$file")" <<<"$contents" || fail "the package lacks $file"
done
for size in 16 24 32 48 64 128 256 512; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/com.tolvaworks.halcy.png" <<<"$contents" ||
    fail "the package lacks the ${size}x${size} icon"
done
if grep -q '^./usr/share/halcy/icons/' <<<"$contents"; then fail "the desktop icons are among the resources"; fi

unpacked="$(mktemp -d "${TMPDIR:-/tmp}/halcy-deb.XXXXXX")"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
if readelf -S "$unpacked/usr/bin/halcy" | grep -q '\.debug_info'; then fail "the program is not stripped"; fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libglfw3 libsqlite3-0 libcurl4 libopenal1 zenity xdg-utils fonts-mplus; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

if command -v lintian >/dev/null; then
  report=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  [ -z "$report" ] || echo "$report"
  if grep -q '^E:' <<<"$report"; then fail "lintian reports errors"; fi
else
  echo "lintian is not installed: the package is not checked by it"
fi
exit $status
