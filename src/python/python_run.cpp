#include "python/python_run.h"

#include <chrono>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "common/number_format.h"
#include "output/full_precision_csv.h"
#include "python/interruptible.h"
#include "python/python_errors.h"
#include "run/run_request.h"

namespace corvane::python {
namespace {

namespace py = pybind11;

// A number or a text as the text the settings are read from.
std::optional<std::string> SettingText(const py::object& value, const char* name) {
  if (value.is_none()) return std::nullopt;
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value))
    return py::str(value).cast<std::string>();
  if (py::isinstance<py::float_>(value)) return ValueText(value.cast<double>());
  throw py::type_error(std::string(name) + " must be a text or a number, not " +
                       py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

void ApplyArguments(const RunArguments& arguments, RunRequest& request) {
  const SolverSettingTexts texts{arguments.solver, arguments.speed,
                                 SettingText(arguments.rtol, "rtol"),
                                 SettingText(arguments.layers, "layers")};
  if (Status read = ReadSolverSettings(texts, request.solving); !read.ok())
    throw py::value_error(read.text());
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
