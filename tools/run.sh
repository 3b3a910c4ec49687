#!/usr/bin/env bash
# Installs, builds and starts the application.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"
build="${HALCY_BUILD_DIR:-$root/build}"
exec "$build/halcy" "$@"
