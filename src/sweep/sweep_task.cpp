#include "sweep/sweep_task.h"

#include "common/parallel_for.h"
#include "sweep/sweep_plan.h"
#include "sweep/variant_files.h"
#include "sweep/variant_results.h"

namespace corvane {

SweepTaskOutcome RunSweepTask(const std::filesystem::path& folder, int chunk, int chunks,
                              const ModelDocument& labelled, int jobs,
                              const std::atomic<bool>& stop, const LocalSweepProgress& progress) {
  SweepTaskOutcome outcome;
  SweepDescription description;
  outcome.status = ReadPlannedSweep(folder, description);
  if (!outcome.status.ok()) return outcome;
  outcome.range = VariantsOfChunk(chunk, chunks, description.variants);
  outcome.run =
      RunIncompleteVariants(folder, description, outcome.range, labelled, jobs, stop, progress);
  if (stop && outcome.run.ran < outcome.run.toRun) {
    outcome.stopped = true;
    return outcome;
  }
  outcome.status = outcome.run.durable;
  if (!outcome.status.ok()) return outcome;
  // Each variant as gather will find it; the reason is empty for a complete one.
  std::vector<std::string> reasons(outcome.range.count());
  ParallelFor(reasons.size(), jobs, [&](std::size_t k) {
    const int variant = outcome.range.first + static_cast<int>(k);
    reasons[k] = ReadVariantResult(FilesOfVariant(folder, variant, description.variants),
                                   description.summarised)
                     .reason;
  });
  for (std::size_t k = 0; k < reasons.size(); ++k)
    if (!reasons[k].empty())
      outcome.failed.push_back({outcome.range.first + static_cast<int>(k), reasons[k]});
  return outcome;
}

}  // namespace corvane
