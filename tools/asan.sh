#!/usr/bin/env bash
# Builds the whole project and every test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer in a Debug build under build-asan-all/, runs the
# suite there, then runs the programming scene's monkey and the whole
# application's monkey for several long seeds each.
# Run it after any change to object lifetimes; the regular build keeps its
# speed. Leaks of the GL driver, X and fontconfig are theirs and suppressed by
# module (tools/lsan.supp); a leak with a frame of ours is a failure.
#
# JOBS sets the parallel jobs of the build and of the tests (default 2).
# STREAMS splits the suite into that many ctest runs side by side, each on a
# display of its own (default 1): the tests that drive a visible window hold a
# lock and run one at a time within a run, and under the sanitizers they are
# most of its length, so on a machine with room more streams shorten it.
# HALCY_ASAN_BUILD_DIR moves the build folder, HALCY_ASAN_SEEDS lists the
# monkeys' seeds, HALCY_ASAN_EVENTS their length, and any arguments go to ctest
# (e.g. -R Monkey). HALCY_ASAN_SKIP_SUITE=1 runs the monkey alone, and builds
# only the monkeys' test programs; HALCY_ASAN_SKIP_MONKEY=1 runs the suite
# alone. HALCY_ASAN_MONKEYS names the monkeys run ("editor application" by
# default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_ASAN_BUILD_DIR:-$root/build-asan-all}"
jobs="${JOBS:-2}"
streams="${STREAMS:-1}"
seeds="${HALCY_ASAN_SEEDS:-11 4242 90210}"
events="${HALCY_ASAN_EVENTS:-4000}"
monkeys="${HALCY_ASAN_MONKEYS:-editor application}"
source "$root/tools/asan-configure.sh"
if [ "${HALCY_ASAN_SKIP_SUITE:-0}" = 1 ]; then
  targets=()
  for which in $monkeys; do targets+=("$([ "$which" = editor ] && echo test_editor || echo test_monkey)"); done
  nice cmake --build "$build" -j "$jobs" --target "${targets[@]}"
else
  nice cmake --build "$build" -j "$jobs"
fi

# Each case runs in a process of its own, as in the regular suite: leaks,
# overflows, use after free and undefined behaviour anywhere in a case fail it.
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
run() { xvfb-run -a -s "-screen 0 1280x800x24 -noreset" env LD_PRELOAD="$sanitizer_preload" "$@"; }

status=0
if [ "${HALCY_ASAN_SKIP_SUITE:-0}" != 1 ]; then
  if [ "$streams" -le 1 ]; then
    run ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error "$@" || status=1
  else
    # Stream k takes tests k, k + STREAMS, k + 2 STREAMS ... Each display
    # server is started a moment after the last, as two at once can pick the
    # same free display number.
    logs="$build/streams"
    mkdir -p "$logs"
    # Each run lists a test binary's cases again when the binary is newer than
    # its list, and runs side by side would write the same list at once: list
    # them once first.
    run ctest --test-dir "$build" -N >/dev/null
    pids=()
    for ((k = 1; k <= streams; ++k)); do
      run ctest --test-dir "$build" -j "$jobs" -I "$k,,$streams" --output-on-failure --no-tests=error "$@" \
        >"$logs/stream-$k.log" 2>&1 &
      pids+=($!)
      sleep 2
    done
    for ((k = 1; k <= streams; ++k)); do
      if wait "${pids[k - 1]}"; then
        echo "stream $k: passed"
      else
        status=1
        echo "stream $k: failed (see $logs/stream-$k.log)"
        sed -n '/tests passed/,$p' "$logs/stream-$k.log"
      fi
    done
  fi
fi

# The monkeys' long runs, one process per monkey and seed; a failing seed keeps
# its events in build-asan-all/artifacts/ for a replay. Each run prints its
# events per screen and its resident memory and threads as it goes.
[ "${HALCY_ASAN_SKIP_MONKEY:-0}" = 1 ] && seeds=""
# With more than one stream the seeds run side by side, each on its display.
# A run is "<monkey>:<seed>"; the application's monkey starts even seeds on a
# fresh machine and odd ones with a player.
monkey() {
  local which="${1%%:*}" seed="${1#*:}"
  if [ "$which" = editor ]; then
    HALCY_MONKEY_SEED="$seed" HALCY_MONKEY_EVENTS="$events" \
      run "$build/tests/test_editor" --gtest_filter='ProgrammingSceneMonkeyTest.*'
  else
    HALCY_MONKEY_SEED="$seed" HALCY_MONKEY_EVENTS="$events" HALCY_MONKEY_RESTARTS=40 \
      run "$build/tests/test_monkey" --gtest_filter='*ApplicationMonkeyTest.RandomInput*'
  fi
}
runs=""
for seed in $seeds; do
  for which in $monkeys; do runs="$runs $which:$seed"; done
done
if [ "$streams" -le 1 ]; then
  for entry in $runs; do
    echo "monkey ${entry%%:*} seed ${entry#*:}, $events events"
    monkey "$entry" || status=1
  done
else
  mkdir -p "$build/streams"
  pids=()
  for entry in $runs; do
    monkey "$entry" >"$build/streams/monkey-${entry/:/-}.log" 2>&1 &
    pids+=("$!=$entry")
    sleep 2
  done
  for job in "${pids[@]}"; do
    entry="${job#*=}"
    if wait "${job%%=*}"; then
      echo "monkey ${entry%%:*} seed ${entry#*:}, $events events: passed"
    else
      status=1
      echo "monkey ${entry%%:*} seed ${entry#*:}, $events events: failed (see $build/streams/monkey-${entry/:/-}.log)"
    fi
  done
fi
exit $status
