#include "python/python_run.h"

#include <chrono>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "output/full_precision_csv.h"
#include "python/interruptible.h"
#include "python/python_errors.h"
#include "run/run_request.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

Solver SolverOf(const std::string& name) {
  if (name == "rkf45") return Solver::kRkf45;
  if (name == "bdf") return Solver::kBdf;
  throw py::value_error("unknown solver \"" + name + "\": choose \"rkf45\" or \"bdf\"");
}

SpeedChoice SpeedOf(const std::string& name) {
  if (name == "auto") return SpeedChoice::kAutomatic;
  if (name == "normal") return SpeedChoice::kNormal;
  if (name == "slow") return SpeedChoice::kSlow;
  if (name == "very-slow") return SpeedChoice::kVerySlow;
  throw py::value_error("unknown speed \"" + name +
                        "\": choose \"auto\", \"normal\", \"slow\" or \"very-slow\"");
}

LayerResolution LayersOf(const py::object& layers) {
  LayerResolution resolution;
  if (layers.is_none()) return resolution;
  std::string text;
  if (py::isinstance<py::int_>(layers) && !py::isinstance<py::bool_>(layers))
    text = py::str(layers).cast<std::string>();
  else if (py::isinstance<py::str>(layers))
    text = layers.cast<std::string>();
  else
    throw py::type_error(
        "layers must be \"specified\", \"converged\" or a number of slices per "
        "layer");
  if (Status parsed = ParseLayerResolution(text, resolution); !parsed.ok())
    throw py::value_error("layers: " + parsed.text());
  return resolution;
}

void ApplyArguments(const RunArguments& arguments, RunRequest& request) {
  request.solver = SolverOf(arguments.solver);
  request.speed = SpeedOf(arguments.speed);
  request.layers = LayersOf(arguments.layers);
  if (!request.layers.specified() && request.solver != Solver::kBdf)
    throw py::value_error(kFinerLayersNeedStiffSolver);
  if (arguments.rtol) {
    if (request.solver != Solver::kBdf)
      throw py::value_error("rtol applies to the \"bdf\" solver only");
    const double rtol = *arguments.rtol;
    if (!(rtol > kSmallestRelativeTolerance && rtol < kLargestRelativeTolerance))
      throw py::value_error("rtol must lie between 1e-14 and 1e-3, both excluded");
    request.relativeTolerance = rtol;
  }
}

py::dict TableArrays(const RecordedTable& table) {
  const std::size_t rows = table.times.size();
  const std::size_t columns = table.columns.size();
  py::array_t<double> times(static_cast<py::ssize_t>(rows));
  std::copy(table.times.begin(), table.times.end(), times.mutable_data());
  py::array_t<double> values({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(columns)});
  double* cells = values.mutable_data();
  for (std::size_t column = 0; column < columns; ++column) {
    const std::vector<double>& series = table.values[column];
    for (std::size_t row = 0; row < rows; ++row)
      cells[row * columns + column] = row < series.size() ? series[row] : 0.0;
  }
  py::list headers;
  for (const OutputColumn& column : table.columns)
    headers.append(ColumnHeader(column));
  py::dict arrays;
  arrays["times"] = times;
  arrays["values"] = values;
  arrays["columns"] = headers;
  return arrays;
}

std::string StatusText(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::kSuccess:
      return "ok";
    case RunOutcomeKind::kStopped:
      return "stopped";
    default:
      return "numeric failure: " + outcome.run.failure;
  }
}

}  // namespace

py::dict RunModel(const Model& model, const RunArguments& arguments) {
  RunRequest request;
  ApplyArguments(arguments, request);
  // The run takes a copy, so that Python may edit the model meanwhile.
  request.source = model.document();
  request.modelPath = model.path().value_or("model.svoc");
  request.keepSeries = true;

  RunOutcome outcome;
  std::atomic<bool> stop{false};
  double seconds = 0;  // the run itself, from its request to its outcome
  RunInterruptibly(
      [&] {
        const auto started = std::chrono::steady_clock::now();
        outcome = ExecuteRun(request, stop);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      },
      stop, arguments.stop);

  if (outcome.kind == RunOutcomeKind::kModelFault) {
    if (outcome.stage == RunStage::kCompile)
      ThrowModelFault(std::get<ModelDocument>(request.source), {outcome.status, outcome.location});
    throw ModelFault(outcome.status.text(), std::nullopt, std::nullopt, std::nullopt);
  }
  if (outcome.kind == RunOutcomeKind::kFileFault) ThrowIfFailed(outcome.status);

  py::dict result;
  result["status"] = StatusText(outcome);
  result["solver"] = SolverName(outcome.start);
  result["points"] = outcome.run.points;
  result["reached"] = outcome.run.t;
  result["seconds"] = seconds;
  result["steps"] = outcome.run.steps;
  result["concentrations"] = TableArrays(outcome.series.concentration());
  result["fluxes"] = TableArrays(outcome.series.flux());
  if (!arguments.layers.is_none()) {
    result["slices_per_layer"] = outcome.resolution.slicesPerLayer;
    result["estimated_error"] = outcome.resolution.estimatedError;
  }
  return result;
}

}  // namespace corvane::python
