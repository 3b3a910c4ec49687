#!/usr/bin/env bash
# Counts the instructions one interpreter step costs in the programming scene's
# pass: runs one program of bench_interpreter under callgrind, collecting only
# inside `ProgrammingScene::executionPass` (the rounds and the drain, not the
# project's loading), and divides by the steps the runs took. Unlike wall
# clock figures, the counts hardly move with the machine's load.
#
# usage: tools/interpreter-instructions.sh BENCH [PROGRAM...]
#   BENCH: a bench_interpreter executable; PROGRAM: benchmark names (default:
#   all twelve).
set -euo pipefail

bench=${1:?usage: $0 BENCH [PROGRAM...]}
shift
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=(BM_Counter BM_RecursiveFibonacci BM_FizzBuzzIntoAList BM_RandomNumbersIntoAListThenTheirSum
    BM_JoinALetterThenTheLength BM_FibonacciOnAListStack
    BM_PaletteCounter BM_PaletteRecursiveFibonacci BM_PaletteFizzBuzzIntoAList
    BM_PaletteRandomNumbersIntoAListThenTheirSum BM_PaletteJoinALetterThenTheLength BM_PaletteFibonacciOnAListStack)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-45s %14s %12s %12s\n' program instructions steps per_step
for program in "${programs[@]}"; do
  # One iteration: the shortest time lets the first run end the measurement.
  valgrind --tool=callgrind --toggle-collect='ProgrammingScene::executionPass*' \
    --callgrind-out-file="$work/$program.out" "$bench" --benchmark_filter="^$program\$" \
    --benchmark_min_time=0.000001 --benchmark_out="$work/$program.json" --benchmark_out_format=json \
    >/dev/null 2>&1
  python3 - "$program" "$work/$program.out" "$work/$program.json" <<'PY'
import json, re, sys
program, profile, figures = sys.argv[1:]
total = None
for line in open(profile):
    if line.startswith("totals:") or line.startswith("summary:"):
        total = int(line.split()[1])
bench = json.load(open(figures))["benchmarks"][0]
if "steps_per_run" in bench:
    steps = bench["iterations"] * bench["steps_per_run"]
else:
    # An older benchmark reports only the rate, over its processor time.
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[bench["time_unit"]]
    steps = round(bench["steps_per_s"] * bench["cpu_time"] * scale * bench["iterations"])
print(f"{program:<45} {total:>14} {int(steps):>12} {total / steps:>12.1f}")
PY
done
