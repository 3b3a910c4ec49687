#!/usr/bin/env bash
# Builds the fuzz targets of the outside-file readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/ and runs each
# for a bounded time from a seed corpus. Fails on any crash or sanitizer report.
# HALCY_FUZZ_SECONDS sets the time per target (default 15).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${HALCY_FUZZ_SECONDS:-15}"
targets=(pvr etc dds ktx tga ezc zip unzip fnt audio animations hand_over)

export CCACHE_BASEDIR="$root"
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j "$(nproc)"

rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"
# The sound decoder also starts from the same short sound in compressed formats.
if command -v ffmpeg >/dev/null; then
  for format in m4a mp3 ogg; do
    ffmpeg -hide_banner -loglevel error -nostdin -y -i "$build/seeds/audio/stereo.wav" \
      "$build/seeds/audio/stereo.$format" || true
  done
fi

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/fuzz_$target.log"
  # Crash reproducers go to the build folder, not the working directory.
  if "$build/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/crash-$target-" "$corpus" "$build/seeds/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
  else
    echo "fuzz_$target FAILED:"
    tail -40 "$log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
echo "${#targets[@]} passed, 0 failed"
