#!/usr/bin/env bash
# Builds the interpreter and script tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a Debug build (so the free-list assertions are
# compiled in) under build-asan/, and runs them. Kept apart from the main build
# so the regular suite keeps its speed; run it after changes to the interpreter
# or the script objects. HALCY_ASAN_JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${HALCY_ASAN_JOBS:-4}"
source "$root/tools/asan-configure.sh"
nice cmake --build "$build" -j "$jobs" --target test_interpreter test_script

# Each case runs in a process of its own, as in the regular suite: leaks,
# overflows and use after free anywhere in a case fail it.
ctest --test-dir "$build" -L "^(interpreter|script)$" -j "$jobs" \
  --output-on-failure --no-tests=error
