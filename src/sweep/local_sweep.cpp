#include "sweep/local_sweep.h"

#include "sweep/variant_files.h"
#include "sweep/variant_results.h"
#include "sweep/variant_runner.h"

namespace corvane {

LocalSweepOutcome RunLocalSweep(const LocalSweepSettings& settings, const ModelDocument& labelled,
                                const std::atomic<bool>& stop, const LocalSweepProgress& progress) {
  LocalSweepOutcome outcome;
  SweepDescription description;
  outcome.planFault =
      PlanSweepFile(settings.sweepFile, labelled, settings.folder, settings.cli, description);
  if (outcome.planFault) return outcome;
  outcome.variants = description.variants;

  std::vector<VariantJob> jobs;
  for (int variant = 1; variant <= description.variants; ++variant) {
    const VariantFiles files = FilesOfVariant(settings.folder, variant, description.variants);
    if (IsVariantComplete(files)) continue;  // from an earlier, stopped run
    jobs.push_back({VariantRunArguments(settings.cli, files.model, description.solver), files.log});
  }
  outcome.toRun = static_cast<int>(jobs.size());
  if (progress.planned) progress.planned(outcome.variants, outcome.toRun);

  outcome.ran = RunVariantJobs(jobs, settings.jobs, stop, [&](int done) {
    if (progress.ran) progress.ran(done, outcome.toRun);
  });
  if (stop && outcome.ran < outcome.toRun) {
    outcome.stopped = true;
    return outcome;
  }
  outcome.gathered = GatherSweep(settings.folder, outcome.gather);
  return outcome;
}

}  // namespace corvane
