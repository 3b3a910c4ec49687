#!/usr/bin/env bash
# Makes the Debian package build/halcy_<version>_<arch>.deb from the build that
# tools/build.sh (or tools/test.sh) made, building nothing again: the install
# rules run into a staging folder with the program and its module stripped,
# and CPack packs that folder and reckons the libraries they link
# (dpkg-shlibdeps). The libraries the program opens at run time, the programs
# it starts and the files it loads from other packages are added to the
# package's dependencies here.
#
# Install it with: sudo apt install ./build/halcy_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_BUILD_DIR:-$root/build}"
if [ ! -x "$build/halcy" ] || [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "package.sh: no build in $build; run tools/build.sh first" >&2
  exit 1
fi

stage="$build/package/stage"
rm -rf "$stage" "$build"/package/_CPack_Packages "$build"/halcy_*.deb
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
elves=("$stage/usr/bin/halcy" "$stage"/usr/lib/*/halcy/*.so)

# The libraries the program and its module link, with the versions their
# symbols need.
scratch="$build/package/shlibdeps"
rm -rf "$scratch" && mkdir -p "$scratch/debian" && touch "$scratch/debian/control"
linked=$(cd "$scratch" && dpkg-shlibdeps -O "${elves[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
rm -rf "$scratch"
declare -A named=()
IFS=',' read -ra entries <<<"$linked"
for entry in "${entries[@]}"; do
  entry="${entry# }"
  named["${entry%% *}"]=1
done

# Every library the program opens with dlopen is named in it by its soname;
# each is found as the loader would find it and named by the package that
# holds it. Our own module is in the package itself.
libraries=$(strings -n 6 "$build/halcy" | grep -E '^lib[A-Za-z0-9_+.-]*\.so(\.[0-9]+)*$' | sort -u |
            grep -v '^libhalcy-' || true)
cache=$(ldconfig -p)
arch_tag=$(sed -n 's/.*(\(libc6[^)]*\)) => .*libc\.so\.6$/\1/p' <<<"$cache" | head -n 1)
opened=()
for soname in $libraries; do
  path=$(awk -v name="$soname" -v tag="$arch_tag" '$1 == name && index($0, "(" tag ")") { print $NF; exit }' <<<"$cache")
  if [ -z "$path" ]; then
    echo "package.sh: the program opens $soname, which this machine does not have" >&2
    exit 1
  fi
  real=$(readlink -f "$path")
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "/usr$real" 2>/dev/null || true)
  if [ -z "$owner" ]; then
    echo "package.sh: no package holds $real ($soname)" >&2
    exit 1
  fi
  opened+=("${owner%%:*}")
done
# The programs it starts (save and open panels, the browser and mail) and the
# files it loads from other packages: the bundle font and the GL driver.
others=(zenity xdg-utils fonts-mplus libgl1 libgl1-mesa-dri)
depends="$linked"
for package in $(printf '%s\n' "${opened[@]}" "${others[@]}" | sort -u); do
  [ -n "${named[$package]:-}" ] && continue
  named["$package"]=1
  depends="$depends, $package"
done

cd "$build"
cpack -G DEB -B "$build/package" \
  -D CPACK_INSTALL_CMAKE_PROJECTS="" \
  -D CPACK_INSTALLED_DIRECTORIES="$stage;." \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
  -D CPACK_DEBIAN_PACKAGE_DEPENDS="$depends" >/dev/null
mv "$build"/package/halcy_*.deb "$build/"
rm -rf "$stage"
ls "$build"/halcy_*.deb
