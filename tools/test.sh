#!/usr/bin/env bash
# Installs, builds and runs every test under a virtual 1280x800x24 display.
# Extra arguments go to ctest (for example: -R Scheduler, -L engine_core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"
build="${HALCY_BUILD_DIR:-$root/build}"
cd "$build"
# -noreset: by default the display server starts over whenever its last
# client leaves, and a test that opens its window in that moment finds no
# display. Tests come and go all the time, so it must stay up.
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
  ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
