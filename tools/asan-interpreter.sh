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
report="$build/asan-report.xml"
if ctest --test-dir "$build" -L "^(interpreter|script)$" -j "$jobs" \
  --output-on-failure --no-tests=error --output-junit "$report"; then
  exit 0
fi

# LeakSanitizer stops every thread to look for leaks; on a loaded machine that
# stop itself sometimes fails, and the case dies without having found anything.
# Only when every failed case failed that way do they run once more, one at a
# time; any other failure stands.
python3 - "$report" "$build" <<'PY'
import re
import subprocess
import sys
import xml.etree.ElementTree as tree

report, build = sys.argv[1:]
failed = {}
for case in tree.parse(report).getroot().iter("testcase"):
    if case.get("status") == "fail":
        output = "".join(part.text or "" for part in case.iter("system-out"))
        failed[case.get("name")] = "LeakSanitizer has encountered a fatal error" in output
if not failed or not all(failed.values()):
    sys.exit(1)
print(f"LeakSanitizer could not stop the threads of {len(failed)} case(s); running them again", file=sys.stderr)
for name in failed:
    command = ["ctest", "--test-dir", build, "-R", f"^{re.escape(name)}$", "--output-on-failure", "--no-tests=error"]
    if subprocess.run(command).returncode != 0:
        sys.exit(1)
PY
