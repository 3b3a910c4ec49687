#!/usr/bin/env bash
# Runs the interpreter benchmark's programs against the reference block VM
# (scratch-vm, installed from the npm registry into a temporary folder that is
# removed afterwards; nothing of it enters the repository), each program in
# fresh processes alternated with ours: per round, per program, three times
# our plain program, our palette-built one and the VM's run of the same
# program as a Scratch 3 project (tools/peer-bench.js writes the projects).
#
# Every process runs pinned to one core, and each side is timed by its busy
# time: our bench's processor time per run, the VM's processor time from the
# green flag to the end of its last script (its turbo mode steps threads for
# most of each frame and idles the rest, which is not counted). Both block
# rates divide the same count, the blocks the program executes as
# tools/peer-bench.js counts them on the Scratch project, so the ratio is the
# ratio of the busy times. The medians of all rounds are printed, with the
# load before and after.
#
# usage: tools/peer-bench.sh BENCH [ROUNDS] [PROCESSES]
#   BENCH: a bench_interpreter executable; ROUNDS (default 3) rounds of
#   PROCESSES (default 3) fresh processes per program and side.
#   PEER_BENCH_CORE: the core to pin to (default 8); PEER_BENCH_VM: a folder
#   where the VM is installed already (skips the install).
set -euo pipefail

bench=${1:?usage: $0 BENCH [ROUNDS] [PROCESSES]}
rounds=${2:-3}
processes=${3:-3}
core=${PEER_BENCH_CORE:-8}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$bench" ] || { echo "no $bench: build the bench_interpreter target" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
vm=${PEER_BENCH_VM:-}
if [ -z "$vm" ]; then
  vm="$work/vm"
  mkdir -p "$vm"
  echo "installing scratch-vm into $vm" >&2
  # No install scripts run: the VM is only required by the runner below.
  npm install --prefix "$vm" --no-save --no-audit --no-fund --ignore-scripts --loglevel=error scratch-vm@5 >&2
fi

# name, our plain benchmark, our palette-built benchmark
programs=(
  "counter BM_Counter BM_PaletteCounter"
  "fibonacci BM_RecursiveFibonacci BM_PaletteRecursiveFibonacci"
  "fizzbuzz BM_FizzBuzzIntoAList BM_PaletteFizzBuzzIntoAList"
  "random-sum BM_RandomNumbersIntoAListThenTheirSum BM_PaletteRandomNumbersIntoAListThenTheirSum"
  "join BM_JoinALetterThenTheLength BM_PaletteJoinALetterThenTheLength"
  "fib-stack BM_FibonacciOnAListStack BM_PaletteFibonacciOnAListStack"
)

# Our processor seconds per run of one benchmark, in a fresh process.
ours() {
  # The engine logs to standard output, so the figures go through a file.
  taskset -c "$core" "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.3 \
    --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null 2>&1
  python3 -c '
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
if b.get("error_occurred"): sys.exit("our run failed: " + b.get("error_message", ""))
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
print(b["cpu_time"] * scale)' "$work/ours.json"
}

# The VM's busy seconds for one run of a program, in a fresh process.
theirs() {
  # The VM writes warnings to standard output too: the figures are the line of JSON.
  taskset -c "$core" node "$here/peer-bench.js" "$vm" "$1" | grep '^{' >"$work/theirs.json"
  python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
if r["error"]: sys.exit("the VM ran " + r["program"] + " wrong: " + r["error"])
print(r["busy_s"])' "$work/theirs.json"
}

echo "load: $(uptime)"
declare -A times
for ((round = 0; round < rounds; ++round)); do
  for entry in "${programs[@]}"; do
    read -r name plain palette <<<"$entry"
    for ((i = 0; i < processes; ++i)); do
      times[$name.plain]+="$(ours "$plain") "
      times[$name.palette]+="$(ours "$palette") "
      times[$name.vm]+="$(theirs "$name") "
    done
  done
done

printf '%-11s %9s %10s %13s %13s %7s %13s %7s\n' program blocks vm_ms vm_blocks/s plain_blocks/s ratio \
  palette_bl/s ratio
for entry in "${programs[@]}"; do
  read -r name _ <<<"$entry"
  blocks=$(node "$here/peer-bench.js" - "$name" | python3 -c 'import json,sys; print(json.load(sys.stdin)["blocks"])')
  python3 - "$name" "$blocks" "${times[$name.vm]}" "${times[$name.plain]}" "${times[$name.palette]}" <<'PY'
import statistics, sys
name, blocks = sys.argv[1], int(sys.argv[2])
vm, plain, palette = (statistics.median(map(float, t.split())) for t in sys.argv[3:6])
rate = lambda seconds: blocks / seconds / 1e6
print(f"{name:<11} {blocks:>9} {vm * 1e3:>10.1f} {rate(vm):>12.2f}M {rate(plain):>12.2f}M {vm / plain:>7.2f}"
      f" {rate(palette):>12.2f}M {vm / palette:>7.2f}")
PY
done
echo "load: $(uptime)"
