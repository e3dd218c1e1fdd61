#pragma once

// A sweep run on this machine, as `corvane-cli sweep run` and the window run
// it: the plan written, the variants without complete results run N at once
// (as the lines of jobs.txt would run them), then the results gathered. Stopped, it ends after the
// running variants; run again on the same folder, it resumes, skipping the variants that are
// complete.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/status.h"
#include "document/model_document.h"
#include "sweep/sweep_chunks.h"
#include "sweep/sweep_gather.h"
#include "sweep/sweep_plan.h"

namespace corvane {

struct LocalSweepSettings {
  std::filesystem::path sweepFile;
  std::filesystem::path folder;  // absolute
  std::filesystem::path cli;     // the corvane-cli that jobs.txt names
  int jobs = 1;                  // variants run at once
};

// Called on the threads that run the sweep, one call at a time.
struct LocalSweepProgress {
  PlanProgress planning;  // the variants made so far, while planning
  // The plan is written: `toRun` of its `variants` have no complete results yet.
  std::function<void(int variants, int toRun)> planned;
  // `done` of the `toRun` variants have run.
  std::function<void(int done, int toRun)> ran;
};

struct LocalSweepOutcome {
  std::optional<PlanFault> planFault;  // set when nothing was run, also when stopped planning
  int variants = 0;
  int toRun = 0;
  int ran = 0;
  bool stopped = false;  // stopped before every variant ran; nothing gathered
  // The gathering's status, when it ran; or the failure to make the results
  // durable, which gathers nothing.
  Status gathered = Status::Ok();
  GatherOutcome gather;
};

// `labelled` holds the program's row labels, by which the sweep names inputs.
LocalSweepOutcome RunLocalSweep(const LocalSweepSettings& settings, const ModelDocument& labelled,
                                const std::atomic<bool>& stop, const LocalSweepProgress& progress);

// What gathers a plan's results: GatherSweep, or a gathering that writes
// more files besides its own.
using SweepGatherer =
    std::function<Status(const std::filesystem::path& folder, GatherOutcome& outcome, int threads)>;

// The steps of RunLocalSweep after the plan of `description` is written into
// settings.folder: runs its variants without complete results and, unless
// stopped before every one ran, gathers with `gather`. Fills `outcome` but
// for its plan fault.
void RunPlannedSweep(const LocalSweepSettings& settings, const SweepDescription& description,
                     const ModelDocument& labelled, const std::atomic<bool>& stop,
                     const LocalSweepProgress& progress, const SweepGatherer& gather,
                     LocalSweepOutcome& outcome);

// The step that a sweep run here and a task of a Slurm array share: runs the
// variants of `range` in the plan in `folder` that have no complete results
// yet, `jobs` at once, and makes their files durable. progress.planned is
// told the range's size and how many of it are to run.
struct RangeRun {
  int toRun = 0;
  int ran = 0;
  // Whether the results reached the disk; a failure leaves them unsure, to be
  // run again.
  Status durable = Status::Ok();
};
RangeRun RunIncompleteVariants(const std::filesystem::path& folder,
                               const SweepDescription& description, VariantRange range,
                               const ModelDocument& labelled, int jobs,
                               const std::atomic<bool>& stop, const LocalSweepProgress& progress);

}  // namespace corvane
