#include "run/run_job.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "compiler/refine_layers.h"
#include "output/output_row_builder.h"
#include "output/series_recorder.h"
#include "run/richardson.h"

namespace corvane {
namespace {

SolverChoice ChoiceOf(const RunJob& job) {
  return {job.solver, job.speed, job.relativeTolerance};
}

void Hand(const OutputRow& row, const std::vector<RowReceiver*>& receivers) {
  for (RowReceiver* receiver : receivers)
    receiver->Receive(row);
}

// The run on the model's own slicing.
RunResult RunOnModelSlicing(CompiledModel& model, const RunJob& job,
                            const std::vector<RowReceiver*>& receivers,
                            const std::atomic<bool>& stop) {
  OutputRowBuilder rows(model.model, model.outputOptions);
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) { Hand(rows.Build(y, t), receivers); };
  callbacks.progress = job.progress;
  return RunSimulation(model.model, model.y, ChoiceOf(job), callbacks, stop);
}

// The run on a grid `subSlices` times finer. Each row's concentrations come
// from the state brought back to the model's own slicing (a slice column is
// the average over that slice's depth, the surface slice included); its mass
// fluxes come from the fine grid itself, whose outermost sub-slices set the
// exchange at each face.
RunResult RunOnFinerGrid(CompiledModel& model, const RunJob& job, int subSlices,
                         const std::vector<RowReceiver*>& receivers, const std::atomic<bool>& stop,
                         bool graded = false, int* mostSlices = nullptr) {
  if (subSlices == 1 && !graded) return RunOnModelSlicing(model, job, receivers, stop);
  RefinedModel fine = RefineLayers(model, subSlices, graded);
  if (mostSlices) {
    *mostSlices = 0;
    for (const ss_type& layer : fine.compiled.model.SRC_KD)
      *mostSlices = std::max(*mostSlices, layer.nLL);
    for (const x2_type& pair : fine.compiled.model.SRC_KD2)
      *mostSlices = std::max({*mostSlices, pair.L_top.nLL, pair.L_bottom.nLL});
  }
  OutputOptionSet concentrations = model.outputOptions, fluxes;
  concentrations.reset(kMassFluxOption);
  fluxes.set(kMassFluxOption, model.outputOptions.test(kMassFluxOption));
  OutputRowBuilder rows(model.model, concentrations);
  OutputRowBuilder fineRows(fine.compiled.model, fluxes);
  y_type onModelSlicing(model.y.size());
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) {
    ProjectState(fine, y.data(), onModelSlicing.data());
    OutputRow row = rows.Build(onModelSlicing, t);
    if (fineRows.hasFlux()) row.flux = fineRows.Build(y, t).flux;
    Hand(row, receivers);
  };
  callbacks.progress = job.progress;
  const RunResult result =
      RunSimulation(fine.compiled.model, fine.compiled.y, ChoiceOf(job), callbacks, stop);
  ProjectState(fine, fine.compiled.y.data(), model.y.data());
  return result;
}

// The largest magnitude of a column after the start row.
double Magnitude(const std::vector<double>& values) {
  double largest = 0;
  for (std::size_t row = 1; row < values.size(); ++row)
    largest = std::max(largest, std::abs(values[row]));
  return largest;
}

// The depth profile a column belongs to: a layer's slices ("Wall-L0",
// "Wall-L1", ...) share one, and so do a dust class's shells ("Dust/Fine/0",
// ...); any other column is a profile of its own.
std::string ProfileOf(const std::string& name) {
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
    --digits;
  if (digits == name.size()) return name;
  if (digits >= 2 && name.compare(digits - 2, 2, "-L") == 0) return name.substr(0, digits - 2);
  if (digits >= 1 && name[digits - 1] == '/') return name.substr(0, digits - 1);
  return name;
}

// The largest change between two runs' rows of any column, relative to the
// column's largest magnitude in the finer run, but never to less than
// `tolerance` times the largest magnitude of its profile. The row at the
// start is left out: a face out of equilibrium with the air starts with a
// flux that grows without bound as its outermost slice thins, the mark of
// the step itself. Deep slices that the compound barely reaches hold a
// front many orders of magnitude below the face, or the noise the solver's
// absolute tolerance leaves: judged against themselves they would never
// settle, though nothing of the profile they belong to changes.
double LargestRelativeChange(const RecordedTable& coarse, const RecordedTable& fine,
                             double tolerance) {
  std::map<std::string, double> profileScale;
  for (std::size_t column = 0; column < fine.values.size(); ++column) {
    double& scale = profileScale[ProfileOf(fine.columns[column].name)];
    scale = std::max(scale, Magnitude(fine.values[column]));
  }
  double largest = 0;
  for (std::size_t column = 0; column < fine.values.size(); ++column) {
    const std::vector<double>& a = coarse.values[column];
    const std::vector<double>& b = fine.values[column];
    const double scale =
        std::max(Magnitude(b), tolerance * profileScale[ProfileOf(fine.columns[column].name)]);
    if (!(scale > 0)) continue;
    double change = 0;
    for (std::size_t row = 1; row < b.size() && row < a.size(); ++row)
      change = std::max(change, std::abs(b[row] - a[row]));
    largest = std::max(largest, change / scale);
  }
  return largest;
}

// Hands the rows of two tables on, as they were received.
void Replay(const RecordedTable& c, const RecordedTable& f,
            const std::vector<RowReceiver*>& receivers) {
  const std::size_t rows = std::max(c.times.size(), f.times.size());
  std::vector<double> concentration(c.values.size()), flux(f.values.size());
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t column = 0; column < concentration.size(); ++column)
      concentration[column] = c.values[column][row];
    for (std::size_t column = 0; column < flux.size(); ++column)
      flux[column] = f.values[column][row];
    const double t = row < c.times.size() ? c.times[row] : f.times[row];
    Hand({t, concentration, flux}, receivers);
  }
}

// A grid's rows and the state it ended with, on the model's own slicing.
struct GridAnswer {
  RecordedTable concentration;
  RecordedTable flux;
  y_type state;
};

// The answer extrapolated from a grid and the one twice as fine.
GridAnswer Extrapolated(const GridAnswer& coarse, const GridAnswer& fine) {
  return {Extrapolated(coarse.concentration, fine.concentration, true),
          Extrapolated(coarse.flux, fine.flux, false), ExtrapolatedState(coarse.state, fine.state)};
}

// The largest change of any output between two answers.
double LargestRelativeChange(const GridAnswer& before, const GridAnswer& after, double tolerance) {
  return std::max(LargestRelativeChange(before.concentration, after.concentration, tolerance),
                  LargestRelativeChange(before.flux, after.flux, tolerance));
}

// Doubles the sub-slices, graded behind each thin face slice, and
// extrapolates the answers of each grid and the one before it, until no
// extrapolated output changes by more than the tolerance (relative to its
// column's largest magnitude) from one grid to the next, or the finest grid
// is reached. The error left is estimated from the last change and the order
// of convergence seen in the changes before it.
RunResult RunConverged(CompiledModel& model, const RunJob& job, const std::atomic<bool>& stop,
                       ResolutionReached& reached) {
  const OutputRowBuilder columns(model.model, model.outputOptions);
  GridAnswer coarser;
  std::optional<GridAnswer> answer;
  double previousChange = 0;
  reached = {kSlicesPerLayer, 0, false};  // converged once the tolerance is met
  for (int subSlices = 1;; subSlices *= 2) {
    CompiledModel attempt = model;
    SeriesRecorder rows;
    rows.Reset(columns.concentrationColumns(), columns.fluxColumns());
    int mostSlices = 0;
    const RunResult result =
        RunOnFinerGrid(attempt, job, subSlices, {&rows}, stop, true, &mostSlices);
    reached.slicesPerLayer = mostSlices;
    ++reached.runs;
    if (result.end != RunEnd::kCompleted) {  // the rows up to the stop or the failure
      Replay(rows.concentration(), rows.flux(), job.receivers);
      model.y = attempt.y;
      return result;
    }
    GridAnswer grid{rows.concentration(), rows.flux(), attempt.y};
    if (subSlices > 1) {
      GridAnswer next = Extrapolated(coarser, grid);
      if (answer) {
        const double change = LargestRelativeChange(*answer, next, job.layers.tolerance);
        const double order = previousChange > 0 && change > 0
                                 ? std::clamp(std::log2(previousChange / change), 0.5, 6.0)
                                 : 2 * kSlicingErrorOrder;
        reached.change = change;
        reached.estimatedError = change / (std::pow(2.0, order) - 1);
        reached.converged = change <= job.layers.tolerance;
        previousChange = change;
      }
      answer = std::move(next);
    }
    const bool finest = 2 * reached.slicesPerLayer > kMaxSlicesPerLayer;
    if (reached.converged || finest) {
      const GridAnswer& last = answer ? *answer : grid;
      Replay(last.concentration, last.flux, job.receivers);
      model.y = last.state;
      return result;
    }
    coarser = std::move(grid);
  }
}

}  // namespace

RunResult RunModel(CompiledModel& model, const RunJob& job, const std::atomic<bool>& stop,
                   ResolutionReached* reached) {
  ResolutionReached ignored;
  ResolutionReached& grid = reached ? *reached : ignored;
  switch (job.layers.kind) {
    case LayerResolutionKind::kModel:
      grid = {};
      return RunOnModelSlicing(model, job, job.receivers, stop);
    case LayerResolutionKind::kSlices:
      grid = {job.layers.slices};
      return RunOnFinerGrid(model, job, job.layers.slices / kSlicesPerLayer, job.receivers, stop);
    case LayerResolutionKind::kConverged:
      break;
  }
  return RunConverged(model, job, stop, grid);
}

std::optional<double> WriteBackTime(const RunResult& result, const model_t& model) {
  switch (result.end) {
    case RunEnd::kCompleted:
      return model.t1;
    case RunEnd::kStopped:
      return result.t;
    case RunEnd::kNumericFailure:
      break;
  }
  return std::nullopt;
}

}  // namespace corvane
