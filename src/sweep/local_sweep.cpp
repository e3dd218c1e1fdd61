#include "sweep/local_sweep.h"

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "sweep/variant_files.h"
#include "sweep/variant_results.h"
#include "sweep/variant_runner.h"

namespace corvane {

LocalSweepOutcome RunLocalSweep(const LocalSweepSettings& settings, const ModelDocument& labelled,
                                const std::atomic<bool>& stop, const LocalSweepProgress& progress) {
  LocalSweepOutcome outcome;
  SweepDescription description;
  outcome.planFault = PlanSweepFile(settings.sweepFile, labelled, settings.folder, settings.cli,
                                    description, settings.jobs);
  if (outcome.planFault) return outcome;
  outcome.variants = description.variants;

  // Complete variants are from an earlier run that was stopped.
  std::vector<char> complete(description.variants);
  ParallelFor(complete.size(), settings.jobs, [&](std::size_t k) {
    complete[k] = IsVariantComplete(
        FilesOfVariant(settings.folder, static_cast<int>(k) + 1, description.variants));
  });
  std::vector<VariantFiles> toRun;
  for (int variant = 1; variant <= description.variants; ++variant)
    if (!complete[variant - 1])
      toRun.push_back(FilesOfVariant(settings.folder, variant, description.variants));
  outcome.toRun = static_cast<int>(toRun.size());
  if (progress.planned) progress.planned(outcome.variants, outcome.toRun);

  outcome.ran =
      RunVariants(toRun, labelled, description.solving, settings.jobs, stop, [&](int done) {
        if (progress.ran) progress.ran(done, outcome.toRun);
      });
  SyncFileSystem(settings.folder);  // the variants' results, all at once
  if (stop && outcome.ran < outcome.toRun) {
    outcome.stopped = true;
    return outcome;
  }
  outcome.gathered = GatherSweep(settings.folder, outcome.gather, settings.jobs);
  return outcome;
}

}  // namespace corvane
