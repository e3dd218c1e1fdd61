#pragma once

// A run of a compiled model with the forward sensitivity equations of its
// parameters solved beside it by the stiff solver: every output row and its
// derivative in each parameter, from one integration. On a finer grid the
// neighbour models are refined as the model is; on the converged grid the
// rows and their derivatives are extrapolated from the last two grids, as a
// converged run extrapolates its rows.

#include <atomic>
#include <functional>
#include <vector>

#include "compiler/layer_resolution.h"
#include "compiler/model_records.h"
#include "engine/run_loop.h"
#include "output/series_recorder.h"
#include "run/run_job.h"
#include "run/solver_settings.h"
#include "sensitivity/perturbed_models.h"

namespace corvane {

// The grid of a sensitivity run: each slice cut into `subSlices` (graded
// behind thin face slices), or with `extrapolated` the grids of subSlices / 2
// and subSlices, extrapolated.
struct SensitivityGrid {
  int subSlices = 1;
  bool graded = false;
  bool extrapolated = false;

  bool operator==(const SensitivityGrid&) const = default;
};

// The grid of a resolution that is not converged: the model's own, or finer.
SensitivityGrid FixedGrid(const LayerResolution& layers);
// The pair of graded grids a converged run that ran `runs` grids ended on.
SensitivityGrid ConvergedGrid(int runs);
// The slices per layer of the finest layer on the grid.
int SlicesPerLayer(const CompiledModel& model, const SensitivityGrid& grid);

// The grid a converged run of `model` (the stiff solver at the settings'
// tolerance and layers) settles on, found by that run; `reached` says how.
Status FindConvergedGrid(const CompiledModel& model, const SolverSettings& settings,
                         const std::atomic<bool>& stop,
                         const std::function<void(const RunProgress&)>& progress,
                         ResolutionReached& reached, SensitivityGrid& grid);

// OK for a run that completed; else "the run was stopped", or the numeric
// difficulties with the solver's reason.
Status RunEndStatus(const RunResult& result);

struct OutputSensitivities {
  RecordedTable concentration;  // the run's own rows
  RecordedTable flux;
  // Per parameter: each column's derivative in it, row by row.
  std::vector<RecordedTable> concentrationDerivatives;
  std::vector<RecordedTable> fluxDerivatives;
};

// How closely the sensitivities are solved: under the solver's error control
// as the state is, or on the state's steps only (for a search's Jacobian).
enum class SensitivityAccuracy { kControlled, kOnStateSteps };

// Runs `model` from its initial state with the sensitivities of the
// parameters whose neighbours are given, on `grid`, at the stiff solver's
// relative tolerance. The result's counters add up every integration.
RunResult RunWithSensitivities(const CompiledModel& model,
                               const std::vector<ParameterNeighbours>& neighbours,
                               const SensitivityGrid& grid, double relativeTolerance,
                               const std::atomic<bool>& stop,
                               const std::function<void(const RunProgress&)>& progress,
                               OutputSensitivities& outputs,
                               SensitivityAccuracy accuracy = SensitivityAccuracy::kControlled);

}  // namespace corvane
