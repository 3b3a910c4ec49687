#!/usr/bin/env bash
# Runs the interpreter benchmark of two builds one after the other for each
# program, alternating (old, new, old, new ...) so that both see the same load,
# and prints the steps per second of each, their ratio and the allocations per
# step. Figures on a shared machine are noisy: compare the ratios of one run,
# and note the load printed first and last.
#
# usage: tools/interpreter-bench.sh OLD_BENCH NEW_BENCH [ROUNDS]
#   OLD_BENCH, NEW_BENCH: bench_interpreter executables (e.g. one built before a
#   change and kept aside, and build/bench/bench_interpreter). Both must know the
#   programs of bench/programs/. ROUNDS (default 3) alternations per program.
set -euo pipefail

old=${1:?usage: $0 OLD_BENCH NEW_BENCH [ROUNDS]}
new=${2:?usage: $0 OLD_BENCH NEW_BENCH [ROUNDS]}
rounds=${3:-3}
for bench in "$old" "$new"; do
  [ -x "$bench" ] || { echo "no $bench: build the bench_interpreter target" >&2; exit 1; }
done
programs=(BM_Counter BM_RecursiveFibonacci BM_FizzBuzzIntoAList BM_RandomNumbersIntoAListThenTheirSum
  BM_JoinALetterThenTheLength BM_FibonacciOnAListStack
  BM_PaletteCounter BM_PaletteRecursiveFibonacci BM_PaletteFizzBuzzIntoAList
  BM_PaletteRandomNumbersIntoAListThenTheirSum BM_PaletteJoinALetterThenTheLength BM_PaletteFibonacciOnAListStack)

out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The best steps per second of one program in one build, and its allocations per step.
measure() {
  # The engine logs to standard output, so the figures go through a file.
  "$1" --benchmark_filter="^$2\$" --benchmark_min_time=1 --benchmark_out="$out" --benchmark_out_format=json \
    >/dev/null 2>&1
  # A build from before a program was added knows no such benchmark: 0.
  python3 -c 'import json,sys; l=json.load(open(sys.argv[1]))["benchmarks"]; b=l[0] if l else {}; print(b.get("steps_per_s", 0), b.get("allocs_per_step", 0))' "$out"
}

echo "load: $(uptime)"
printf '%-45s %14s %14s %8s %12s %12s\n' program old_steps/s new_steps/s ratio old_allocs new_allocs
for program in "${programs[@]}"; do
  best_old=0 best_new=0 allocs_old=0 allocs_new=0
  for ((i = 0; i < rounds; ++i)); do
    read -r rate allocs <<<"$(measure "$old" "$program")"
    if python3 -c "import sys; sys.exit(0 if $rate > $best_old else 1)"; then best_old=$rate allocs_old=$allocs; fi
    read -r rate allocs <<<"$(measure "$new" "$program")"
    if python3 -c "import sys; sys.exit(0 if $rate > $best_new else 1)"; then best_new=$rate allocs_new=$allocs; fi
  done
  python3 -c "import sys; o,n,ao,an=map(float,sys.argv[2:]); r=n/o if o else float('nan'); print(f'{sys.argv[1]:<45} {o/1e6:13.2f}M {n/1e6:13.2f}M {r:8.2f} {ao:12.4f} {an:12.4f}')" \
    "$program" "$best_old" "$best_new" "$allocs_old" "$allocs_new"
done
echo "load: $(uptime)"
