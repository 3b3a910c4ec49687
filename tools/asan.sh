#!/usr/bin/env bash
# Builds the whole project and every test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer in a Debug build under build-asan-all/, runs the
# suite there, then runs the programming scene's monkey for several long seeds.
# Run it after any change to object lifetimes; the regular build keeps its
# speed. Leaks of the GL driver, X and fontconfig are theirs and suppressed by
# module (tools/lsan.supp); a leak with a frame of ours is a failure.
#
# JOBS sets the parallel jobs of the build and of the tests (default 2).
# HALCY_ASAN_BUILD_DIR moves the build folder, HALCY_ASAN_SEEDS lists the
# monkey's seeds, HALCY_ASAN_EVENTS their length, and any arguments go to ctest
# (e.g. -R Monkey). HALCY_ASAN_SKIP_SUITE=1 runs the monkey alone;
# HALCY_ASAN_SKIP_MONKEY=1 runs the suite alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_ASAN_BUILD_DIR:-$root/build-asan-all}"
jobs="${JOBS:-2}"
seeds="${HALCY_ASAN_SEEDS:-11 4242 90210}"
events="${HALCY_ASAN_EVENTS:-4000}"
source "$root/tools/asan-configure.sh"
nice cmake --build "$build" -j "$jobs"

# Each case runs in a process of its own, as in the regular suite: leaks,
# overflows, use after free and undefined behaviour anywhere in a case fail it.
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
run() { xvfb-run -a -s "-screen 0 1280x800x24 -noreset" env LD_PRELOAD="$sanitizer_preload" "$@"; }

status=0
if [ "${HALCY_ASAN_SKIP_SUITE:-0}" != 1 ]; then
  run ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error "$@" || status=1
fi

# The monkey's long runs, one process per seed; a failing seed keeps its events
# in build-asan-all/artifacts/ for a replay.
[ "${HALCY_ASAN_SKIP_MONKEY:-0}" = 1 ] && seeds=""
for seed in $seeds; do
  echo "monkey seed $seed, $events events"
  HALCY_MONKEY_SEED="$seed" HALCY_MONKEY_EVENTS="$events" \
    run "$build/tests/test_editor" --gtest_filter='ProgrammingSceneMonkeyTest.*' || status=1
done
exit $status
