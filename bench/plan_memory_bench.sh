#!/usr/bin/env bash
# The peak resident memory and the wall time of `corvane-cli sweep plan` for a
# grid of VARIANTS variants (default 1,000,000) of the demonstration "Vinyl
# flooring and sorbing walls": three list inputs of 100 x 100 x 100 values (or
# as many of the first list's values as make VARIANTS), measured by GNU time.
# The plan's memory must not grow with the variants; it writes some 3.5 kB per
# variant into a scratch folder (SCRATCH, default /tmp), removed afterwards.
#
#   bench/plan_memory_bench.sh CORVANE_CLI DATA_FOLDER [VARIANTS]
set -euo pipefail
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
data=$(cd "$2" && pwd)
variants=${3:-1000000}
scratch=$(mktemp -d "${SCRATCH:-/tmp}/corvane-plan-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM

# The first list takes what is left of VARIANTS over the other two (10,000
# combinations); VARIANTS must be a multiple of 10,000.
first=$((variants / 10000))
if [ $((first * 10000)) -ne "$variants" ] || [ "$first" -lt 1 ]; then
  echo "plan_memory_bench: VARIANTS must be a positive multiple of 10000" >&2
  exit 64
fi
list() {  # N values from FROM, each FACTOR times the one before
  awk -v n="$1" -v from="$2" -v factor="$3" \
    'BEGIN { v = from; for (i = 0; i < n; ++i) { printf "%s%.6g", (i ? ", " : ""), v; v *= factor } }'
}
cat >"$scratch/grid.sweep.toml" <<TOML
model = "$data/work/Demos/Vinyl flooring and sorbing walls.svoc"
solver = "bdf"
summarise = ["Air", "Painted gypsum walls/avg"]

[sampling]
method = "grid"

[[input]]
table = "Diffusional sources"
component = "Vinyl flooring"
row = "Diffusion coefficient in material"
distribution = "list"
values = [$(list "$first" 3.6e-12 1.01)]

[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [$(list 100 0.2 1.02)]

[[input]]
table = "Diffusional sinks"
component = "Painted gypsum walls"
row = "Material/air partition coefficient"
distribution = "list"
values = [$(list 100 1e5 1.03)]
TOML

/usr/bin/time -v "$cli" sweep plan "$scratch/grid.sweep.toml" --out "$scratch/plan" \
  2>"$scratch/time.txt"
grep -E "Maximum resident set size|Elapsed \(wall clock\)|User time|System time" "$scratch/time.txt"
echo "variants written: $(find "$scratch/plan/runs" -name '*.svoc' | wc -l)"
echo "plan size: $(du -sh "$scratch/plan" | cut -f1)"
