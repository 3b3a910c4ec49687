#!/usr/bin/env bash
# Kills the application while it saves, hundreds of times, and says what was
# lost. Every saving action of the kill test (test_kill: leaving the editor
# after a change, a new title, a remix, a removal, a settings change, the
# limits page, a new player, a big picture saved as a pose) runs once to its
# end and then TRIALS/8 times (at least once) killed with SIGKILL at a seeded
# moment among those it writes at; after each kill the files are checked
# and the executable is started again on them. Each action runs in a test
# process of its own, on a display of its own, JOBS of them at a time.
#
# usage: tools/kill-test.sh [TRIALS] [JOBS]
#   TRIALS (default 300) kills over all actions; JOBS (default 3).
#   KILL_SEED=N repeats a run: its seed is printed first.
#   KILL_ACTIONS=a,b runs only those actions.
# Prints the trials, the kills that came after the action had begun writing,
# and every loss with what was lost; the log of each action stays in
# build/artifacts/kill-test/. Exits 1 when anything was lost or a trial could
# not be driven.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
test_kill="$here/build/tests/test_kill"
[ -x "$test_kill" ] || { echo "no $test_kill: build the test_kill and halcy targets" >&2; exit 1; }
trials=${1:-300}
jobs=${2:-3}
seed=${KILL_SEED:-$(( $(date +%s) % 100000 ))}
logs="$here/build/artifacts/kill-test"
mkdir -p "$logs"

# The test that holds the action; nothing for an unknown one.
test_for() {
  case "$1" in
    rename|remix|remove) echo KillTest.MyStuffOperationsLoseNothing ;;
    leave-editor|pose) echo KillTest.EditorSavesLoseNothing ;;
    settings|limits|new-player) echo KillTest.SettingsAndPlayersLoseNothing ;;
  esac
}
actions=(leave-editor rename remix remove settings limits new-player pose)
if [ -n "${KILL_ACTIONS:-}" ]; then
  IFS=, read -r -a actions <<< "$KILL_ACTIONS"
fi
for action in "${actions[@]}"; do
  [ -n "$(test_for "$action")" ] || { echo "no action $action" >&2; exit 2; }
done
per_action=$(( (trials + ${#actions[@]} - 1) / ${#actions[@]} ))

echo "kill test: seed $seed, ${#actions[@]} actions x $per_action kills, $jobs at a time, load $(cut -d' ' -f1-3 /proc/loadavg)"
export HALCY_KILL_TRIALS=$per_action HALCY_KILL_SEED=$seed test_kill logs
run_action() {
  HALCY_KILL_ACTIONS=$1 "$test_kill" --gtest_filter="$(test_for "$1")" > "$logs/$1.log" 2>&1 || true
}
export -f run_action test_for
printf '%s\n' "${actions[@]}" | xargs -P "$jobs" -I{} bash -c 'run_action "$@"' _ {}

status=0
printf '\n%-13s %7s %7s %7s %7s %8s\n' action trials kills whole losses harness
for action in "${actions[@]}"; do
  log="$logs/$action.log"
  lines=$(grep '^kill-trial ' "$log" | sort -u || true)
  count() { [ -z "$lines" ] && echo 0 || grep -c -- "$1" <<< "$lines" || true; }
  total=$( [ -z "$lines" ] && echo 0 || wc -l <<< "$lines")
  kills=$( [ -z "$lines" ] && echo 0 || grep -vc ' changes-before-kill=0 ' <<< "$lines" || true)
  printf '%-13s %7s %7s %7s %7s %8s\n' "$action" "$total" "$kills" "$(count 'result=whole')" \
    "$(count 'result=LOSS')" "$(count 'result=harness-fault')"
  # The reference run or the profile failed: no trial at all.
  if grep -q 'does not run to its end\|the profile could not be made' "$log"; then
    echo "  $action could not be driven: see $log"
    status=1
  fi
  if [ "$total" -lt "$per_action" ]; then status=1; fi
  if grep -q 'result=LOSS\|result=harness-fault' <<< "$lines"; then status=1; fi
done
ran=()
for action in "${actions[@]}"; do ran+=("$logs/$action.log"); done
losses=$(grep -h '^kill-trial .*result=\(LOSS\|harness-fault\)' "${ran[@]}" 2>/dev/null | sort -u || true)
if [ -n "$losses" ]; then
  echo
  echo "what was lost (or could not be driven):"
  echo "$losses"
fi
leftovers=$(grep -h '^kill-trial ' "${ran[@]}" 2>/dev/null | sort -u | grep -o 'leftover: [^ ]*' | sed 's/.*userdata\///; s/project[0-9]*\//project*\//; s/characters\/[0-9]*\//characters\/*\//; s/-[0-9]*-[0-9]*$/-*/' | sort | uniq -c || true)
if [ -n "$leftovers" ]; then
  echo
  echo "temporary files kills left behind (no loss), by name:"
  echo "$leftovers"
fi
echo
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
