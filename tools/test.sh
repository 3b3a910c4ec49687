#!/usr/bin/env bash
# Installs, builds and runs every test under a virtual 1280x800x24 display.
# Extra arguments go to ctest (for example: -R Scheduler, -L engine_core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"
build="${HALCY_BUILD_DIR:-$root/build}"
cd "$build"
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
