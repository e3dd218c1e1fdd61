#!/usr/bin/env bash
# The wall time of the demonstration sweep through a Slurm of one node on this
# machine (tests/slurm/single_node_slurm.sh; needs root, slurm-wlm,
# slurm-client and munge): from sbatch of the plan's sweep.sbatch until its
# array has ended, then the gathering, for VARIANTS variants (default 2000),
# REPEATS times (default 3).
#
#   bench/slurm_sweep_bench.sh CORVANE_CLI DATA_FOLDER [VARIANTS [REPEATS]]
set -euo pipefail
cli=$1
data=$(cd "$2" && pwd)
variants=${3:-2000}
repeats=${4:-3}
source "$(dirname "$0")/../tests/slurm/single_node_slurm.sh"

if reason=$(slurm_cannot_start) && [ -n "$reason" ]; then
  echo "Slurm benchmark: $reason" >&2
  exit 1
fi
scratch=$(mktemp -d /tmp/corvane-slurm-bench.XXXXXX)
chmod 711 "$scratch"
trap 'slurm_stop || true; rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM
mkdir "$scratch/slurm"
slurm_start "$scratch/slurm"

demos=$data/work/Demos
sed -e "s/^variants = 200$/variants = $variants/" \
  -e "s|^model = \".*\"|model = \"$demos/Vinyl flooring and sorbing walls.svoc\"|" \
  "$demos/Vinyl flooring and sorbing walls.sweep.toml" >"$scratch/vinyl.sweep.toml"

for repeat in $(seq "$repeats"); do
  plan=$scratch/plan$repeat
  "$cli" sweep plan "$scratch/vinyl.sweep.toml" --out "$plan" >/dev/null
  started=$EPOCHREALTIME
  job=$(cd "$plan" && sbatch --parsable sweep.sbatch | cut -d';' -f1)
  slurm_wait_for_job "$job"
  ran=$EPOCHREALTIME
  "$cli" sweep gather "$plan" >/dev/null
  gathered=$EPOCHREALTIME
  tasks=$(sed -n 's/^chunks=//p' "$plan/sweep.sbatch")
  awk -v v="$variants" -v t="$tasks" -v c="$(nproc)" -v s="$started" -v r="$ran" -v g="$gathered" \
    'BEGIN { printf "%d variants in %d tasks on %d CPUs: array %.1f s, gather %.1f s\n", v, t, c, r - s, g - r }'
done
