#!/usr/bin/env bash
# Runs the engine's moving-sprite benchmark and SDL2's testsprite2 (OpenGL
# renderer, batching on) one after the other for each sprite count, in the same
# 1280 x 800 display, and prints both frame rates and their ratio. Figures on a
# shared machine are noisy: compare the ratios of one run, and note the load
# printed first.
#
# usage: tools/sprite-bench.sh [BUILD_DIR] [COUNT ...]   (default build, 1000 10000 50000)
set -euo pipefail

build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)

bench="$build/bench/bench_engine_sprites"
sdl_dir=/usr/libexec/installed-tests/SDL2
[ -x "$bench" ] || { echo "no $bench: build the bench_engine_sprites target" >&2; exit 1; }
[ -x "$sdl_dir/testsprite2" ] || { echo "no testsprite2: run tools/install-deps.sh" >&2; exit 1; }

# Without a display, the whole script runs again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$build" "${counts[@]}"
fi

# How long testsprite2 runs per count; it counts its own frames and prints
# their rate when SIGINT asks it to quit.
sdl_seconds=${SDL_SECONDS:-10}

out=$(mktemp)
trap 'rm -f "$out"' EXIT

echo "load: $(uptime)"
printf '%8s %12s %12s %8s %16s\n' sprites halcy_fps sdl_fps ratio allocs_per_frame
for n in "${counts[@]}"; do
  # The engine logs to standard output, so the figures go through a file.
  "$bench" --benchmark_filter="BM_MovingSprites/$n/" --benchmark_out="$out" --benchmark_out_format=json \
    >/dev/null 2>&1
  ours=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["fps"], b["allocs_per_frame"])' "$out")
  read -r our_fps allocs <<<"$ours"
  (cd "$sdl_dir" && SDL_RENDER_BATCHING=1 exec ./testsprite2 --renderer opengl --geometry 1280x800 "$n" icon.bmp) \
    >"$out" 2>&1 &
  sdl=$!
  sleep "$sdl_seconds"
  kill -INT "$sdl"
  wait "$sdl" || true
  sdl_fps=$(sed -n 's/.*INFO: \([0-9.]*\) frames per second.*/\1/p' "$out" | tail -1)
  # testsprite2 killed before it set up its signal handling prints nothing.
  [ -n "$sdl_fps" ] || sdl_fps=nan
  ratio=$(python3 -c "print(f'{float(\"$our_fps\")/float(\"$sdl_fps\"):.2f}')")
  printf '%8s %12.1f %12.1f %8s %16s\n' "$n" "$our_fps" "$sdl_fps" "$ratio" "$allocs"
done
echo "load: $(uptime)"
