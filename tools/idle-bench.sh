#!/usr/bin/env bash
# Runs the application's idle benchmark (bench_app_idle) against two builds of
# the application, alternating (old, new, old, new ...) so that both see the
# same load, and prints per screen the CPU time of the whole process and of its
# main thread per wall second, the frames run, drawn and visited per second, the
# main thread's time per frame and the draw calls and vertices of the last
# frame drawn (where the build reports them), with the ratio new / old of the process's
# cores. Figures on a shared machine are noisy: compare within one run, and
# note the load printed first and last.
#
# usage: tools/idle-bench.sh [OLD_HALCY] [ROUNDS]
#   OLD_HALCY: the application to compare with. Without it, the commit at the
#   head of /work/main (or $MAIN_REPO) is checked out beside this worktree with
#   `git worktree` and its `halcy` built there once (build-main-<commit>/).
#   ROUNDS (default 2) alternations. The new build is ./build.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bench="$here/build/bench/bench_app_idle"
[ -x "$bench" ] || { echo "no $bench: build the bench_app_idle target" >&2; exit 1; }
new="$here/build/halcy"
old=${1:-}
rounds=${2:-2}

if [ -z "$old" ]; then
  main_repo=${MAIN_REPO:-/work/main}
  commit=$(git -C "$main_repo" rev-parse --short HEAD)
  tree="$here/../idle-bench-main-$commit"
  if [ ! -d "$tree" ]; then
    git -C "$here" worktree add --detach "$tree" "$commit" >&2
  fi
  if [ ! -x "$tree/build/halcy" ]; then
    cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCY_BUILD_TESTS=OFF \
      -DHALCY_BUILD_BENCHMARKS=OFF >&2
    cmake --build "$tree/build" --target halcy -j"${JOBS:-8}" >&2
  fi
  old="$tree/build/halcy"
fi
[ -x "$old" ] || { echo "no $old" >&2; exit 1; }

# Without a display, the whole script runs again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$old" "$rounds"
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "load: $(uptime)"
echo "old: $old"
echo "new: $new"
for ((i = 0; i < rounds; ++i)); do
  for side in old new; do
    exe=$old
    [ "$side" = new ] && exe=$new
    # The application logs to standard output, so the figures go through a file.
    HALCY_BENCH_EXECUTABLE="$exe" "$bench" --benchmark_out="$out/$side-$i.json" --benchmark_out_format=json \
      >/dev/null 2>&1 || true
  done
done

python3 - "$out" "$rounds" <<'EOF'
import json, os, sys
out, rounds = sys.argv[1], int(sys.argv[2])
rows = {}
for side in ("old", "new"):
    for i in range(rounds):
        path = os.path.join(out, f"{side}-{i}.json")
        if not os.path.exists(path):
            continue
        for b in json.load(open(path))["benchmarks"]:
            rows.setdefault(b["name"].split("/")[0], {}).setdefault(side, []).append(b)

def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None

def figure(runs, key):
    return median([r.get(key) for r in runs]) if runs else None

def show(value, digits=3):
    return "-" if value is None else f"{value:.{digits}f}"

print(f"{'screen':<28} {'side':<4} {'cores':>7} {'main':>7} {'frames/s':>9} {'drawn/s':>8} {'visited/s':>10} "
      f"{'main ms/frame':>14} {'draws':>6} {'vertices':>9}")
for name, sides in rows.items():
    for side in ("old", "new"):
        runs = sides.get(side, [])
        errors = [r.get("error_message") for r in runs if r.get("error_occurred")]
        if errors:
            print(f"{name:<28} {side:<4} skipped: {errors[0]}")
            continue
        print(f"{name:<28} {side:<4} {show(figure(runs, 'cores')):>7} {show(figure(runs, 'main_cores')):>7} "
              f"{show(figure(runs, 'frames_per_s'), 1):>9} {show(figure(runs, 'drawn_per_s'), 1):>8} "
              f"{show(figure(runs, 'visited_per_s'), 1):>10} "
              f"{show(figure(runs, 'main_ms_per_frame'), 2):>14} {show(figure(runs, 'draw_calls'), 0):>6} "
              f"{show(figure(runs, 'vertices'), 0):>9}")
    old, new = figure(sides.get("old", []), "cores"), figure(sides.get("new", []), "cores")
    if old and new is not None:
        print(f"{name:<28} new/old cores {new / old:.3f}")
EOF
echo "load: $(uptime)"
