#!/usr/bin/env bash
# Installs what the project needs, then configures and builds it into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
build="${HALCY_BUILD_DIR:-$root/build}"
# Optimised as shipped, with debug information for backtraces (functions and
# lines) but not for local variables, which no test reads and which costs a
# fifth of the time spent compiling the tests.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${HALCY_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$(nproc)"
