#!/usr/bin/env bash
# Builds the fuzz targets of the outside-file readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/ and runs each
# for a bounded time from a seed corpus. Fails on any crash or sanitizer report.
# HALCY_FUZZ_SECONDS sets the time per target (default 8), HALCY_FUZZ_JOBS how
# many compile or run at once (default half the cores, at least two: the
# suite runs other tests beside this one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HALCY_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${HALCY_FUZZ_SECONDS:-8}"
jobs="${HALCY_FUZZ_JOBS:-$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))}"
targets=(pvr etc dds ktx tga ezc zip unzip fnt audio animations plist bplist legacy_defaults mo i18n_format url json hand_over
         console key_paths pose_metadata sound_side_file nine_patch waveform project_list program_json character_json picture_file movie shader_cache
         project_json settings_files http_headers character_list project_measures user_settings sign_in_reply post_reply
         bridge_reply works_reply assignments_reply backup_reply notice_body scanned_code own_works_status contest_reply
         url_route import_open)

# As the main build: a fresh clone in another folder finds its objects in the
# cache, the debug information's working folder notwithstanding.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j "$jobs"

rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"
# The sound decoder also starts from the same short sound in compressed formats.
if command -v ffmpeg >/dev/null; then
  for format in m4a mp3 ogg; do
    ffmpeg -hide_banner -loglevel error -nostdin -y -i "$build/seeds/audio/stereo.wav" \
      "$build/seeds/audio/stereo.$format" || true
  done
fi
# The project reader also starts from the tests' sample project.
cp "$root/tests/fixtures/projects/sample/project.json" "$build/seeds/project_json/sample.json"
# The import of a package starts from the same project, packed.
mkdir -p "$build/seeds/import_open"
(cd "$root/tests/fixtures/projects/sample" && python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z: z.write("project.json")' "$build/seeds/import_open/sample.halcyproj")
# And from a package of a few kilobytes whose description unpacks to a megabyte.
python3 -c 'import sys, zipfile
text = "sun cat jump " * 80000
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("project.json", "{\"attributes\":{\"name\":\"" + text[:3000] + "\",\"description\":\"" + text + "\"},\"characters\":[]}")' \
  "$build/seeds/import_open/long-description.halcyproj"
# The sharing measures start from the same project and the measures' fixtures.
mkdir -p "$build/seeds/project_measures"
cp "$root/tests/fixtures/projects/sample/project.json" "$root"/tests/fixtures/projects/measures/*.json \
  "$build/seeds/project_measures/"
# The waveform reader starts from the same sounds.
cp -r "$build/seeds/audio" "$build/seeds/waveform"

# The movie reader starts from tiny movies and the two picture formats of the hint player.
mkdir -p "$build/seeds/movie"
if command -v ffmpeg >/dev/null; then
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=32x24:rate=5 -t 0.6 \
    -c:v mpeg4 "$build/seeds/movie/tiny.mov" || true
  ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=32x24:rate=5 -t 0.6 \
    "$build/seeds/movie/tiny.mp4" || true
  for format in png jpg; do
    ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=16x12 -frames:v 1 \
      "$build/seeds/movie/still.$format" || true
  done
fi

# The picture reader starts from small pictures of each kind a child may pick.
mkdir -p "$build/seeds/picture_file"
if command -v ffmpeg >/dev/null; then
  for kind in rgba:png rgb24:png gray:png ya8:png pal8:png yuvj420p:jpg yuva420p:webp bgra:tga; do
    ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=16x12 -frames:v 1 \
      -pix_fmt "${kind%%:*}" "$build/seeds/picture_file/${kind%%:*}.${kind##*:}" || true
  done
fi

# Runs one target for its time; its verdict goes to a file the summary reads.
run_target() {
  local target="$1"
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # Crash reproducers go to the build folder, not the working directory.
  # A package must open within 500 MB; the sanitizers' own share comes on top.
  local rss=2048
  [ "$target" = import_open ] && rss=1024
  if "$build/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb="$rss" -timeout=10 \
      -artifact_prefix="$build/crash-$target-" "$corpus" "$build/seeds/$target" >"$build/fuzz_$target.log" 2>&1; then
    echo passed >"$build/fuzz_$target.verdict"
  else
    echo failed >"$build/fuzz_$target.verdict"
  fi
}

# Targets run side by side, `jobs` at a time, so the time the suite spends
# here grows with the number of targets divided by the cores.
for target in "${targets[@]}"; do
  rm -f "$build/fuzz_$target.verdict"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  if [ "$(cat "$build/fuzz_$target.verdict" 2>/dev/null)" = passed ]; then
    echo "fuzz_$target: $(grep -E '^Done [0-9]+ runs' "$build/fuzz_$target.log" | tail -1)"
  else
    echo "fuzz_$target FAILED:"
    tail -40 "$build/fuzz_$target.log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
echo "${#targets[@]} passed, 0 failed"
