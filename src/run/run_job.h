#pragma once

// The run of a compiled model at the heart of every run request: the run loop,
// each output row handed as numbers to the receivers, and which state is left
// to write back.

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "compiler/layer_resolution.h"
#include "compiler/model_records.h"
#include "engine/run_control.h"
#include "engine/run_loop.h"
#include "output/output_row.h"

namespace corvane {

// How a caller asks for a speed: one of the three modes, or automatic (normal
// speed, or slow speed for a model that looks numerically difficult: runs that
// ask no one first, such as the command line and the batch, take the safe side).
enum class SpeedChoice { kAutomatic, kNormal, kSlow, kVerySlow };

struct RunJob {
  SpeedMode speed = SpeedMode::kNormal;
  // Receive the rows at time 0 and at each output time, in this order.
  std::vector<RowReceiver*> receivers;
  // After each output point, and inside the intervals with the time reached (may be empty).
  std::function<void(const RunProgress&)> progress;
  // The classic RKF45 with restarts at `speed`, or the stiff solver (which has no speeds).
  Solver solver = Solver::kRkf45;
  double relativeTolerance = kBdfRelativeTolerance;  // the stiff solver's
  LayerResolution layers;
};

// The grid a run's layers ended on. A converged run also tells the largest
// relative change of any output between its last two extrapolated answers
// and, from the rate at which the changes fell, the error left in its rows.
struct ResolutionReached {
  int slicesPerLayer = kSlicesPerLayer;  // of the layer cut finest
  int runs = 1;
  bool converged = true;      // the tolerance was met (always, but for converged runs)
  double change = 0;          // converged runs
  double estimatedError = 0;  // converged runs
};

// Runs the compiled model from its initial state at the job's layer
// resolution; afterwards model.y holds the state at the end, at a numeric
// failure, or after a stop the state of the last row, on the model's own
// slicing. The rows written before a stop or a failure stand. A converged run
// runs the model on ever finer grids and hands the receivers only the rows,
// and leaves the state, extrapolated from the last two. `reached`, when given,
// learns the grid.
RunResult RunModel(CompiledModel& model, const RunJob& job, const std::atomic<bool>& stop,
                   ResolutionReached* reached = nullptr);

// The time of the state that a run leaves to write back into the model: the
// duration after a completed run, the last row's time after a stop, none after
// a numeric failure.
std::optional<double> WriteBackTime(const RunResult& result, const model_t& model);

}  // namespace corvane
