#include "sweep/local_sweep.h"

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "sweep/variant_files.h"
#include "sweep/variant_results.h"
#include "sweep/variant_runner.h"

namespace corvane {

RangeRun RunIncompleteVariants(const std::filesystem::path& folder,
                               const SweepDescription& description, VariantRange range,
                               const ModelDocument& labelled, int jobs,
                               const std::atomic<bool>& stop, const LocalSweepProgress& progress) {
  // Complete variants are from an earlier run that was stopped.
  std::vector<char> complete(range.count());
  ParallelFor(complete.size(), jobs, [&](std::size_t k) {
    complete[k] = IsVariantComplete(
        FilesOfVariant(folder, range.first + static_cast<int>(k), description.variants));
  });
  std::vector<int> toRun;
  for (int variant = range.first; variant <= range.last; ++variant)
    if (!complete[variant - range.first]) toRun.push_back(variant);
  RangeRun run;
  run.toRun = static_cast<int>(toRun.size());
  if (progress.planned) progress.planned(range.count(), run.toRun);

  run.ran = RunVariants(folder, description.variants, toRun, labelled, description.solving, jobs,
                        stop, [&](int done) {
                          if (progress.ran) progress.ran(done, run.toRun);
                        });
  run.durable = SyncFileSystem(folder);  // the variants' results, all at once
  return run;
}

LocalSweepOutcome RunLocalSweep(const LocalSweepSettings& settings, const ModelDocument& labelled,
                                const std::atomic<bool>& stop, const LocalSweepProgress& progress) {
  LocalSweepOutcome outcome;
  SweepDescription description;
  outcome.planFault =
      PlanSweepFile(settings.sweepFile, labelled, settings.folder, PlanScripts{settings.cli},
                    description, settings.jobs, stop, progress.planning);
  if (outcome.planFault) {
    outcome.stopped = outcome.planFault->stopped;
    return outcome;
  }
  RunPlannedSweep(settings, description, labelled, stop, progress, GatherSweep, outcome);
  return outcome;
}

void RunPlannedSweep(const LocalSweepSettings& settings, const SweepDescription& description,
                     const ModelDocument& labelled, const std::atomic<bool>& stop,
                     const LocalSweepProgress& progress, const SweepGatherer& gather,
                     LocalSweepOutcome& outcome) {
  outcome.variants = description.variants;
  const RangeRun run =
      RunIncompleteVariants(settings.folder, description, {1, description.variants}, labelled,
                            settings.jobs, stop, progress);
  outcome.toRun = run.toRun;
  outcome.ran = run.ran;
  if (stop && outcome.ran < outcome.toRun) {
    outcome.stopped = true;
    return;
  }
  outcome.gathered =
      run.durable.ok() ? gather(settings.folder, outcome.gather, settings.jobs) : run.durable;
}

}  // namespace corvane
