#include "sensitivity/sensitivity_run.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "compiler/refine_layers.h"
#include "engine/bdf_integrator.h"
#include "engine/make_integrator.h"
#include "engine/model_derivatives.h"
#include "engine/parameter_differences.h"
#include "engine/state_scales.h"
#include "run/richardson.h"
#include "sensitivity/row_derivatives.h"

namespace corvane {
namespace {

std::vector<double> Magnitudes(const CompiledModel& model) {
  std::vector<double> magnitudes = StateScales(model.model, model.y);
  for (double& m : magnitudes)
    if (!(m > 0)) m = 1;
  return magnitudes;
}

// The models on the grid the integration runs on.
struct GridModels {
  std::optional<RefinedModel> refined;  // the model's own slicing when absent
  CompiledModel base;
  std::vector<CompiledModel> above;
  std::vector<CompiledModel> below;
};

GridModels OnGrid(const CompiledModel& model, const std::vector<ParameterNeighbours>& neighbours,
                  int subSlices, bool graded) {
  GridModels grid;
  if (subSlices == 1 && !graded) {
    grid.base = model;
    for (const ParameterNeighbours& n : neighbours) {
      grid.above.push_back(n.above);
      grid.below.push_back(n.below);
    }
    return grid;
  }
  grid.refined = RefineLayers(model, subSlices, graded);
  grid.base = grid.refined->compiled;
  for (const ParameterNeighbours& n : neighbours) {
    grid.above.push_back(RefineLayers(n.above, subSlices, graded).compiled);
    grid.below.push_back(RefineLayers(n.below, subSlices, graded).compiled);
  }
  return grid;
}

std::vector<const model_t*> Models(const std::vector<CompiledModel>& compiled) {
  std::vector<const model_t*> models;
  for (const CompiledModel& c : compiled)
    models.push_back(&c.model);
  return models;
}

std::vector<double> Widths(const std::vector<ParameterNeighbours>& neighbours) {
  std::vector<double> widths;
  for (const ParameterNeighbours& n : neighbours)
    widths.push_back(n.aboveValue - n.belowValue);
  return widths;
}

void ResetTables(OutputSensitivities& outputs, const RowDerivatives& concentrations,
                 const RowDerivatives& fluxes, std::size_t parameters) {
  outputs.concentration.Reset(concentrations.concentrationColumns());
  outputs.flux.Reset(fluxes.fluxColumns());
  outputs.concentrationDerivatives.assign(parameters, outputs.concentration);
  outputs.fluxDerivatives.assign(parameters, outputs.flux);
}

// One integration on a grid of `subSlices` sub-slices per slice.
RunResult RunOnGrid(const CompiledModel& model, const std::vector<ParameterNeighbours>& neighbours,
                    int subSlices, bool graded, double relativeTolerance,
                    SensitivityAccuracy accuracy, const std::atomic<bool>& stop,
                    const std::function<void(const RunProgress&)>& progress,
                    OutputSensitivities& outputs) {
  const std::size_t p = neighbours.size();
  const GridModels grid = OnGrid(model, neighbours, subSlices, graded);
  const std::vector<double> widths = Widths(neighbours);

  const ModelDerivatives f(grid.base.model);
  std::vector<std::unique_ptr<ModelDerivatives>> systems;
  std::vector<PerturbedSystems> perturbed;
  for (std::size_t i = 0; i < p; ++i) {
    systems.push_back(std::make_unique<ModelDerivatives>(grid.above[i].model));
    systems.push_back(std::make_unique<ModelDerivatives>(grid.below[i].model));
    perturbed.push_back({systems[2 * i].get(), systems[2 * i + 1].get(), neighbours[i].aboveValue,
                         neighbours[i].belowValue, neighbours[i].value});
  }
  const std::vector<double> magnitudes = Magnitudes(grid.base);
  const ParameterDifferences equations(f, perturbed, magnitudes);
  BdfSettings settings = StiffSettings(relativeTolerance, grid.base.model, grid.base.y);
  settings.sensitivityErrorControl = accuracy == SensitivityAccuracy::kControlled;
  BdfIntegrator integrator(f, std::move(settings), &equations);
  const std::size_t n = grid.base.y.size();
  std::vector<double> initial(p * n);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < n; ++j)
      initial[i * n + j] = (grid.above[i].y[j] - grid.below[i].y[j]) / widths[i];
  integrator.SetInitialSensitivities(initial.data());

  // Concentrations from the state on the model's slicing; fluxes from the
  // grid itself, whose outermost sub-slices set the exchange at each face.
  OutputOptionSet concentrationOptions = model.outputOptions, fluxOptions;
  if (grid.refined) {
    concentrationOptions.reset(kMassFluxOption);
    fluxOptions.set(kMassFluxOption, model.outputOptions.test(kMassFluxOption));
  }
  std::vector<const model_t*> above, below;
  for (const ParameterNeighbours& nb : neighbours) {
    above.push_back(&nb.above.model);
    below.push_back(&nb.below.model);
  }
  RowDerivatives onModel(model.model, above, below, widths,
                         grid.refined ? Magnitudes(model) : magnitudes, concentrationOptions);
  std::optional<RowDerivatives> onGrid;
  if (grid.refined)
    onGrid.emplace(grid.base.model, Models(grid.above), Models(grid.below), widths, magnitudes,
                   fluxOptions);
  RowDerivatives& fluxes = onGrid ? *onGrid : onModel;
  ResetTables(outputs, onModel, fluxes, p);

  y_type projected(model.y.size()), projectedSensitivity(model.y.size());
  std::vector<double> concentration, flux, unused;
  RunCallbacks callbacks;
  callbacks.progress = progress;
  callbacks.writeRows = [&](double t, const y_type& y) {
    if (grid.refined) ProjectState(*grid.refined, y.data(), projected.data());
    const y_type& state = grid.refined ? projected : y;
    onModel.Row(t, state, concentration, flux);
    if (onGrid) onGrid->Row(t, y, unused, flux);
    outputs.concentration.Append(t, concentration);
    outputs.flux.Append(t, flux);
    for (std::size_t i = 0; i < p; ++i) {
      const double* s = integrator.sensitivity(static_cast<int>(i));
      const double* sOnModel = s;
      if (grid.refined) {
        ProjectState(*grid.refined, s, projectedSensitivity.data());
        sOnModel = projectedSensitivity.data();
      }
      onModel.Derivative(static_cast<int>(i), t, state, sOnModel, concentration, flux);
      if (onGrid) onGrid->Derivative(static_cast<int>(i), t, y, s, unused, flux);
      outputs.concentrationDerivatives[i].Append(t, concentration);
      outputs.fluxDerivatives[i].Append(t, flux);
    }
  };
  y_type y = grid.base.y;
  return RunOutputIntervals(integrator, model.model.Np, model.model.dt, y, callbacks, stop);
}

void AddCounters(const RunResult& from, RunResult& into) {
  into.integratorCalls += from.integratorCalls;
  into.evaluations += from.evaluations;
  into.steps += from.steps;
  into.jacobianEvaluations += from.jacobianEvaluations;
}

OutputSensitivities Extrapolated(const OutputSensitivities& coarse,
                                 const OutputSensitivities& fine) {
  OutputSensitivities answer;
  answer.concentration = Extrapolated(coarse.concentration, fine.concentration, true);
  answer.flux = Extrapolated(coarse.flux, fine.flux, false);
  for (std::size_t i = 0; i < fine.concentrationDerivatives.size(); ++i) {
    answer.concentrationDerivatives.push_back(
        Extrapolated(coarse.concentrationDerivatives[i], fine.concentrationDerivatives[i], false));
    answer.fluxDerivatives.push_back(
        Extrapolated(coarse.fluxDerivatives[i], fine.fluxDerivatives[i], false));
  }
  return answer;
}

}  // namespace

SensitivityGrid FixedGrid(const LayerResolution& layers) {
  if (layers.kind == LayerResolutionKind::kSlices) return {layers.slices / kSlicesPerLayer};
  return {};
}

SensitivityGrid ConvergedGrid(int runs) {
  return {1 << std::max(1, runs - 1), true, true};
}

int SlicesPerLayer(const CompiledModel& model, const SensitivityGrid& grid) {
  if (grid.subSlices == 1 && !grid.graded) return kSlicesPerLayer;
  const RefinedModel fine = RefineLayers(model, grid.subSlices, grid.graded);
  int most = 0;
  for (const ss_type& layer : fine.compiled.model.SRC_KD)
    most = std::max(most, layer.nLL);
  for (const x2_type& pair : fine.compiled.model.SRC_KD2)
    most = std::max({most, pair.L_top.nLL, pair.L_bottom.nLL});
  return most > 0 ? most : kSlicesPerLayer;
}

Status FindConvergedGrid(const CompiledModel& model, const SolverSettings& settings,
                         const std::atomic<bool>& stop,
                         const std::function<void(const RunProgress&)>& progress,
                         ResolutionReached& reached, SensitivityGrid& grid) {
  CompiledModel copy = model;
  RunJob job;
  job.solver = Solver::kBdf;
  job.relativeTolerance = settings.relativeTolerance;
  job.layers = settings.layers;
  job.progress = progress;
  if (Status ended = RunEndStatus(RunModel(copy, job, stop, &reached)); !ended.ok()) return ended;
  grid = ConvergedGrid(reached.runs);
  return Status::Ok();
}

Status RunEndStatus(const RunResult& result) {
  switch (result.end) {
    case RunEnd::kCompleted:
      break;
    case RunEnd::kStopped:
      return Status::Fault("the run was stopped");
    case RunEnd::kNumericFailure:
      return Status::Fault(std::string(kNumericDifficulties) + " " + result.failure);
  }
  return Status::Ok();
}

RunResult RunWithSensitivities(const CompiledModel& model,
                               const std::vector<ParameterNeighbours>& neighbours,
                               const SensitivityGrid& grid, double relativeTolerance,
                               const std::atomic<bool>& stop,
                               const std::function<void(const RunProgress&)>& progress,
                               OutputSensitivities& outputs, SensitivityAccuracy accuracy) {
  if (!grid.extrapolated)
    return RunOnGrid(model, neighbours, grid.subSlices, grid.graded, relativeTolerance, accuracy,
                     stop, progress, outputs);
  OutputSensitivities coarse, fine;
  const RunResult first = RunOnGrid(model, neighbours, grid.subSlices / 2, grid.graded,
                                    relativeTolerance, accuracy, stop, progress, coarse);
  if (first.end != RunEnd::kCompleted) {
    outputs = std::move(coarse);
    return first;
  }
  RunResult result = RunOnGrid(model, neighbours, grid.subSlices, grid.graded, relativeTolerance,
                               accuracy, stop, progress, fine);
  AddCounters(first, result);
  outputs = result.end == RunEnd::kCompleted ? Extrapolated(coarse, fine) : std::move(fine);
  return result;
}

}  // namespace corvane
