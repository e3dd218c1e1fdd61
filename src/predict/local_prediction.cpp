#include "predict/local_prediction.h"

#include "predict/prediction_bands.h"

namespace corvane {

LocalSweepOutcome RunLocalPrediction(const LocalSweepSettings& settings,
                                     const ModelDocument& labelled, const std::atomic<bool>& stop,
                                     const LocalSweepProgress& progress, PredictionPlan& plan) {
  LocalSweepOutcome outcome;
  outcome.planFault =
      PlanPredictionFile(settings.sweepFile, labelled, settings.folder, PlanScripts{settings.cli},
                         settings.jobs, stop, progress.planning, plan);
  if (outcome.planFault) {
    outcome.stopped = outcome.planFault->stopped;
    return outcome;
  }
  RunPlannedSweep(settings, plan.sweep, labelled, stop, progress, GatherPrediction, outcome);
  return outcome;
}

}  // namespace corvane
