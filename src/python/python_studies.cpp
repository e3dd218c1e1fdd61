#include "python/python_studies.h"

#include <pybind11/stl.h>

#include "common/parallel_for.h"
#include "fit/fit.h"
#include "fit/fit_files.h"
#include "python/interruptible.h"
#include "python/program_files.h"
#include "python/python_errors.h"
#include "sweep/local_sweep.h"
#include "sweep/variant_files.h"

namespace corvane::python {
namespace {

namespace py = pybind11;
namespace fs = std::filesystem;

int Jobs(std::optional<int> jobs) {
  if (!jobs) return ProcessorCount();
  if (*jobs < 1) throw py::value_error("jobs must be at least 1");
  return *jobs;
}

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

// A fault of a description file: its message, naming the file.
[[noreturn]] void ThrowDescriptionFault(const fs::path& file, const Status& status) {
  if (status.isIoFailure()) throw FileFault(file.string() + ": " + status.reason(), file);
  throw Fault(status.text());
}

}  // namespace

py::dict RunSweep(const fs::path& description, const fs::path& out, std::optional<int> jobs,
                  const py::object& stopEvent) {
  const LocalSweepSettings settings{description, Absolute(out), Program().cli, Jobs(jobs)};
  const ModelDocument& labelled = LabelledDocument();
  LocalSweepOutcome outcome;
  std::atomic<bool> stop{false};
  RunInterruptibly([&] { outcome = RunLocalSweep(settings, labelled, stop, {}); }, stop, stopEvent);
  if (outcome.planFault) {
    const Status& status = outcome.planFault->status;
    if (status.isIoFailure()) ThrowDescriptionFault(outcome.planFault->file, status);
    throw Fault(outcome.planFault->file.string() + ": " + status.text());
  }
  py::dict result;
  result["folder"] = settings.folder.string();
  result["variants"] = outcome.variants;
  result["ran"] = outcome.ran;
  result["stopped"] = outcome.stopped;
  if (outcome.stopped) return result;
  if (!outcome.gathered.ok())
    throw Fault(settings.folder.string() + ": " + outcome.gathered.text());
  py::list failed;
  for (const FailedVariant& variant : outcome.gather.failed)
    failed.append(py::make_tuple(variant.variant, variant.reason));
  result["complete"] = outcome.gather.complete;
  result["failed"] = failed;
  result["summary"] = (settings.folder / kSummaryFile).string();
  result["sensitivity"] = (settings.folder / kSensitivityFile).string();
  return result;
}

py::dict RunFitDescription(const fs::path& descriptionFile, const std::optional<fs::path>& out,
                           std::optional<int> jobs, bool saveModel, const py::object& stopEvent) {
  const int threads = Jobs(jobs);
  FitDescription description;
  if (Status read = ReadFitDescription(descriptionFile, description); !read.ok()) {
    if (read.isIoFailure()) ThrowDescriptionFault(descriptionFile, read);
    throw Fault(descriptionFile.string() + ": " + read.text());
  }
  FitModel model;
  if (Status made = FitModel::Make(description, LabelledDocument(), model); !made.ok())
    ThrowIfFailed(made);

  FitResult result;
  Status fitted = Status::Ok();
  std::atomic<bool> stop{false};
  RunInterruptibly([&] { fitted = RunFit(model, threads, stop, {}, result); }, stop, stopEvent);
  if (!fitted.ok()) throw Fault("the fit could not run the model: " + fitted.text());

  py::dict fit;
  if (out) {
    std::vector<fs::path> written;
    ThrowIfFailed(WriteFitFiles(model, result, Absolute(*out), saveModel, written));
    py::list paths;
    for (const fs::path& path : written)
      paths.append(path.string());
    fit["written"] = paths;
  }
  py::list names;
  for (const ParameterEstimate& estimate : result.estimates)
    names.append(estimate.name);
  fit["names"] = names;
  fit["values"] = result.values();
  fit["estimates_csv"] = EstimatesCsvText(result);
  fit["fitted_csv"] = FittedCsvText(model, result);
  fit["report"] = FitReportText(model, result);
  fit["correlation"] = result.correlation;
  fit["r_squared"] = result.rSquared;
  fit["rmse"] = result.rmse;
  fit["aic"] = result.aic;
  fit["runs"] = result.runs;
  fit["warnings"] = result.warnings;
  fit["stopped"] = result.stopped;
  return fit;
}

}  // namespace corvane::python
