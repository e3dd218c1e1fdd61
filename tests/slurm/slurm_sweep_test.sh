#!/usr/bin/env bash
# The demonstration sweep with 2,000 variants on a real Slurm of one node:
# its plan's sweep.sbatch submitted unchanged from a copy of the plan in a
# folder whose name needs quoting, then an array cancelled with scancel and
# submitted again with `sweep resubmit --submit`. Each time the gathered
# summary.csv and sensitivity.csv must be the bytes `sweep run` gives.
# Skipped (exit code 77) when not root or when Slurm or munge is missing.
#
#   slurm_sweep_test.sh CORVANE_CLI DATA_FOLDER
set -euo pipefail
cli=$1
data=$(cd "$2" && pwd)
source "$(dirname "$0")/single_node_slurm.sh"

if reason=$(slurm_cannot_start) && [ -n "$reason" ]; then
  echo "SKIP: Slurm test: $reason"
  exit 77
fi
# In /tmp: munged's socket path must be short, and open to all above it.
scratch=$(mktemp -d /tmp/corvane-slurm-test.XXXXXX)
chmod 711 "$scratch"
trap 'slurm_stop || true; rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$scratch"/slurm/{munge/munged,slurmctld,slurmd}.log; do
    [ -f "$log" ] && echo "--- $log" >&2 && tail -20 "$log" >&2
  done
  exit 1
}

mkdir "$scratch/slurm"
slurm_start "$scratch/slurm" || fail "the single-node Slurm did not start"

# The demonstration sweep with 2,000 variants, its model named by its path.
demos=$data/work/Demos
sed -e 's/^variants = 200$/variants = 2000/' \
  -e "s|^model = \".*\"|model = \"$demos/Vinyl flooring and sorbing walls.svoc\"|" \
  "$demos/Vinyl flooring and sorbing walls.sweep.toml" >"$scratch/vinyl.sweep.toml"
grep -qx 'variants = 2000' "$scratch/vinyl.sweep.toml" || fail "the demonstration sweep changed"

"$cli" sweep run "$scratch/vinyl.sweep.toml" --out "$scratch/here" --jobs 2 >/dev/null 2>&1 ||
  fail "sweep run"
"$cli" sweep plan "$scratch/vinyl.sweep.toml" --out "$scratch/planned" >/dev/null ||
  fail "sweep plan"

# same_results DIR: DIR's gathered files are those of `sweep run`.
same_results() {
  local file
  for file in summary.csv sensitivity.csv; do
    cmp -s "$1/$file" "$scratch/here/$file" || fail "$1/$file differs from sweep run's"
  done
}

# submit DIR [SBATCH OPTION...]: submits DIR's sweep.sbatch from DIR; prints the job.
submit() {
  local dir=$1
  shift
  (cd "$dir" && sbatch --parsable "$@" sweep.sbatch) | cut -d';' -f1
}

# 1. The script as planned, in a copy of the plan whose folder name needs quoting.
copy="$scratch/it's \$HOME plan"
cp -r "$scratch/planned" "$copy"
job=$(submit "$copy") || fail "sbatch refused sweep.sbatch"
slurm_wait_for_job "$job" || fail "the array did not end within 300 s"
"$cli" sweep gather "$copy" >/dev/null || fail "gather after the array"
same_results "$copy"
[ -z "$(ls "$scratch/planned/runs" | grep -v '\.svoc$')" ] || fail "the copy ran the original's variants"
[ "$(ls "$copy/logs" | wc -l)" -eq 20 ] || fail "not one output and one error file per task in logs/"
grep -qx 'Chunk 1 of 10 (variants 1 to 200): 200 run, 200 of 200 complete' "$copy"/logs/*_1.out ||
  fail "task 1's output"

# 2. A plan of two tasks, one at a time, cancelled while the first one runs
# (it stops after its running variants), then the tasks that hold failed or
# missing variants submitted again.
cancelled=$scratch/cancelled
"$cli" sweep plan "$scratch/vinyl.sweep.toml" --out "$cancelled" --tasks 2 >/dev/null ||
  fail "sweep plan --tasks 2"
job=$(submit "$cancelled" --array=1-2%1) || fail "sbatch refused sweep.sbatch"
slurm_wait 60 compgen -G "$cancelled/runs/*.csv" >/dev/null || fail "no task ran within 60 s"
scancel "$job"
slurm_wait_for_job "$job" || fail "the cancelled array did not end"
command=$("$cli" sweep resubmit "$cancelled" 2>/dev/null) || fail "resubmit"
[[ $command == "sbatch --chdir=$cancelled --array="*" $cancelled/sweep.sbatch" ]] ||
  fail "resubmit printed: $command"
submitted=$("$cli" sweep resubmit "$cancelled" --submit 2>/dev/null) || fail "resubmit --submit"
job=${submitted##* }
slurm_wait_for_job "$job" || fail "the resubmitted array did not end within 300 s"
"$cli" sweep gather "$cancelled" >/dev/null || fail "gather after resubmitting"
same_results "$cancelled"
echo "PASS: 2000 variants through Slurm, and again after scancel and resubmit"
