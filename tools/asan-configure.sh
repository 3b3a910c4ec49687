# Sourced by the sanitizer scripts: configures a Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer (so the free-list assertions
# are compiled in, and every sanitizer stops at its first report) into $build.
# Expects $root and $build; sets the sanitizers' run-time options.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALCY_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:verify_asan_link_order=0"
# The GL library loads Mesa's software driver long after start, where the
# sanitizer's cached list of modules can still name an earlier mapping of that
# address range: the driver's leaks are then reported under the test's own name
# and escape the driver's suppression. Loaded first, it is named right.
sanitizer_preload="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
