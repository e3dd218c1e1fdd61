#pragma once

// One task of a sweep's Slurm job array, or any share of a plan run on its
// own: the K-th of N chunks of the plan's variants, run here N at once
// without planning again. Its variants that are complete already are passed
// over, so that a task submitted again (after scancel, a time limit or a
// failed node) runs only what is missing.

#include <atomic>
#include <filesystem>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "sweep/local_sweep.h"
#include "sweep/sweep_chunks.h"
#include "sweep/sweep_gather.h"

namespace corvane {

struct SweepTaskOutcome {
  Status status = Status::Ok();  // the plan could not be read: nothing ran
  VariantRange range;            // the chunk's variants
  RangeRun run;
  bool stopped = false;               // stopped before every variant ran
  std::vector<FailedVariant> failed;  // the chunk's variants without complete results
};

// Runs chunk `chunk` (from 1) of `chunks` of the plan in `folder`; `jobs`
// variants at once. `labelled` holds the program's row labels.
SweepTaskOutcome RunSweepTask(const std::filesystem::path& folder, int chunk, int chunks,
                              const ModelDocument& labelled, int jobs,
                              const std::atomic<bool>& stop, const LocalSweepProgress& progress);

}  // namespace corvane
