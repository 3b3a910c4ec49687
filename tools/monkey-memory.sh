#!/usr/bin/env bash
# A long session's memory: the application's monkey in the regular build for
# one long seed, in a single process (a Quit does nothing), printing resident
# memory, the heap in use and threads every 250 events. Once 2000 events have
# gone, resident memory must stay within HALCY_MONKEY_MEMORY_BOUND_MB (40 by
# default) of what it was then: after every screen has been seen once, what a
# screen keeps is only what its next visit replaces (a grid's thumbnails, a
# project's pictures in the texture cache, about 10 MB at the most) and the
# heap's swing between screens (about 16 MB); a cache that grew with every
# visit would cross the bound within a few thousand events.
# HALCY_BUILD_DIR moves the build folder; HALCY_MONKEY_SEED and
# HALCY_MONKEY_EVENTS choose the run (11 and 20000 by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_BUILD_DIR:-$root/build}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake --build "$build" --target test_monkey
HALCY_MONKEY_QUITS=0 HALCY_MONKEY_SEED="${HALCY_MONKEY_SEED:-11}" HALCY_MONKEY_EVENTS="${HALCY_MONKEY_EVENTS:-20000}" \
  HALCY_MONKEY_FIGURES_EVERY=250 HALCY_MONKEY_WARM_UP=2000 \
  HALCY_MONKEY_MEMORY_BOUND_MB="${HALCY_MONKEY_MEMORY_BOUND_MB:-40}" \
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$build/tests/test_monkey" \
  --gtest_filter='*ApplicationMonkeyTest.RandomInput*'
