#pragma once

// A prediction run on this machine, as `corvane-cli predict` runs it: the
// plan written (prediction_plan.h), the draws without complete results run N
// at once, then gathered with the bands. Stopped, it ends after the running
// draws; run again on the same folder, it draws the same sets and resumes.

#include <atomic>

#include "document/model_document.h"
#include "predict/prediction_plan.h"
#include "sweep/local_sweep.h"

namespace corvane {

// settings.sweepFile is the prediction file; `labelled` holds the program's
// row labels. `plan` is filled once the plan is written, before the draws
// run (progress.planned may look at it). The outcome's gathering writes
// bands.csv.
LocalSweepOutcome RunLocalPrediction(const LocalSweepSettings& settings,
                                     const ModelDocument& labelled, const std::atomic<bool>& stop,
                                     const LocalSweepProgress& progress, PredictionPlan& plan);

}  // namespace corvane
