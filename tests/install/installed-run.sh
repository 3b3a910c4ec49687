#!/usr/bin/env bash
# The application as a package installs it: the install rules run into a
# staging folder, which is then made read-only (a read-only bind mount in a
# mount namespace of its own where this runs as root, the permissions
# otherwise), and the installed program is driven from another working folder
# on fresh folders by the scripted run (the consent page, a new player, the
# first lesson, a project handed over by a second start). The desktop entry and
# the metainfo must validate cleanly, and nothing below the staging folder may
# change.
#
#   installed-run.sh BUILD_DIR TEST_APP_SHELL
set -euo pipefail
build="$1"
scripted="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/halcy-installed.XXXXXX")"
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
stage="$work/stage"
prefix=/usr

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
installed="$stage$prefix"

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

for file in bin/halcy lib/*/halcy/libhalcy-notes.so share/halcy/spritesheet/spritesheet-tolva.plist \
            share/halcy/font/rounded-x-mplus-1p-bold.ttf share/halcy/lang/ja.mo \
            share/applications/com.tolvaworks.halcy.desktop share/mime/packages/com.tolvaworks.halcy.xml \
            share/metainfo/com.tolvaworks.halcy.metainfo.xml share/icons/hicolor/scalable/apps/com.tolvaworks.halcy.svg \
            share/doc/halcy/copyright share/doc/halcy/changelog.gz; do
  # A pattern (the multiarch library folder) stands for its one match.
  matches=("$installed"/$file)
  [ -e "${matches[0]}" ] || fail "not installed: $file"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$installed/share/icons/hicolor/${size}x${size}/apps/com.tolvaworks.halcy.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(identify -format '%wx%h' "$icon")" != "${size}x${size}" ]; then
    fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
  fi
done
[ ! -e "$installed/share/halcy/icons" ] || fail "the desktop icons are installed among the resources"

# Validators: any word of desktop-file-validate (hints too) is a failure;
# appstreamcli fails on errors and warnings by its exit status.
if command -v desktop-file-validate >/dev/null; then
  said=$(desktop-file-validate "$installed/share/applications/com.tolvaworks.halcy.desktop" 2>&1) || fail "desktop-file-validate"
  [ -z "$said" ] || fail "desktop-file-validate: $said"
else
  fail "desktop-file-validate is not installed (tools/install-deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$installed/share/metainfo/com.tolvaworks.halcy.metainfo.xml" ||
    fail "appstreamcli validate"
else
  fail "appstreamcli is not installed (tools/install-deps.sh installs it)"
fi

listing() {
  # Every entry with its type, mode, size and modification time: a write, a
  # new file or a changed link shows.
  (cd "$stage" && find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort)
}
listing >"$work/before"

mkdir -p "$work/elsewhere"
run=(env HALCY_TEST_EXECUTABLE="$installed/bin/halcy" "$scripted" --gtest_filter='ScriptedRun.*')
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  # Root writes through permissions: the staging folder is mounted read-only
  # inside a mount namespace that ends with the run.
  (cd "$work/elsewhere" && unshare -m --propagation private sh -c '
     stage=$1; shift
     mount --bind "$stage" "$stage" && mount -o remount,bind,ro "$stage" "$stage" || exit 4
     if touch "$stage/.probe" 2>/dev/null; then exit 5; fi
     exec "$@"' sh "$stage" "${run[@]}") || fail "the scripted run of the installed program (status $?)"
else
  chmod -R a-w "$stage"
  (cd "$work/elsewhere" && "${run[@]}") || fail "the scripted run of the installed program"
fi

listing >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/changes"; then
  fail "the installation changed while the program ran:"
  cat "$work/changes" >&2
fi
exit $status
