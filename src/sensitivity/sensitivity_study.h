#pragma once

// The sensitivities of a model's outputs to inputs named as studies name them
// (table, component, row): the inputs found, the model compiled, the grid
// chosen (a converged resolution is found first by a converged run) and one
// run with the sensitivity equations of every input, by the stiff solver.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "run/run_job.h"
#include "run/solver_settings.h"
#include "sensitivity/sensitivity_run.h"
#include "study/input_cells.h"

namespace corvane {

struct SensitivityStudy {
  std::vector<std::string> inputs;  // each input's title, "Board: Diffusion coefficient"
  std::vector<std::string> units;   // each input's unit ("m2/h"), empty for none
  std::vector<double> values;       // each input's value in the model
  OutputSensitivities outputs;
  SensitivityGrid grid;
  ResolutionReached resolution;  // the grid, as a run reports it
  RunResult run;                 // of the integration(s) with sensitivities
};

inline constexpr const char* kSensitivitiesNeedStiffSolver =
    "Sensitivities are solved by the stiff solver: ask for the solver \"bdf\".";

// A run that does not complete gives its fault (kNumericDifficulties with the
// solver's reason, or "the run was stopped"); the rows so far are in `study`.
Status StudySensitivities(const ModelDocument& document, const std::vector<InputName>& names,
                          const SolverSettings& settings, const std::atomic<bool>& stop,
                          const std::function<void(const RunProgress&)>& progress,
                          SensitivityStudy& study);

// The normalised coefficient d ln y / d ln p = (dy/dp) p / y; NaN where y is 0.
double NormalisedSensitivity(double derivative, double value, double output);

}  // namespace corvane
