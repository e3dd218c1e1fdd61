#include "python/python_fit.h"

#include "common/folder_lock.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "fit/fit_files.h"
#include "fit/posterior_files.h"
#include "python/interruptible.h"
#include "python/program_files.h"
#include "python/python_errors.h"
#include "python/python_frames.h"
#include "python/study_options.h"

namespace corvane::python {
namespace {

namespace py = pybind11;
namespace fs = std::filesystem;

// The field of every estimate, in the order of the parameters.
template <typename Field>
std::vector<Field> Each(const std::vector<ParameterEstimate>& estimates,
                        Field ParameterEstimate::*field) {
  std::vector<Field> values;
  for (const ParameterEstimate& estimate : estimates)
    values.push_back(estimate.*field);
  return values;
}

FitModel ReadFitModel(const fs::path& descriptionFile) {
  FitDescription description;
  if (Status read = ReadFitDescription(descriptionFile, description); !read.ok())
    ThrowDescriptionFault(descriptionFile, read);
  FitModel model;
  fs::path unreadable;
  const Status made = FitModel::Make(description, LabelledDocument(), model, &unreadable);
  if (!unreadable.empty()) throw FileFault(unreadable.string() + ": " + made.reason(), unreadable);
  ThrowIfFailed(made);
  return model;
}

}  // namespace

std::string FitRun::Repr() const {
  return "<corvane.FitResult of " + std::to_string(result.estimates.size()) + " parameters: R² " +
         FormatFixed(result.rSquared, 8, 6) + ", " + std::to_string(result.runs) + " runs" +
         (result.stopped ? ", stopped>" : ">");
}

double FitRun::LogPosterior(const std::vector<double>& x) const {
  const std::atomic<bool> never{false};
  const PosteriorDensity density(*model, result, never);
  if (static_cast<int>(x.size()) != density.dimensions())
    throw Fault("the log posterior takes " + std::to_string(density.dimensions()) +
                " coordinates, not " + std::to_string(x.size()));
  py::gil_scoped_release released;
  return density(x);
}

FitRun RunFitDescription(const fs::path& description, const std::optional<fs::path>& out,
                         std::optional<int> jobs, bool saveModel, const py::object& stopEvent) {
  const int threads = Jobs(jobs);
  const auto shared = std::make_shared<const FitModel>(ReadFitModel(description));
  const FitModel& model = *shared;
  // Known to take the results before the first run.
  FolderLock lock;
  if (out) {
    const Status made = MakeOutputFolder(Absolute(*out));
    if (made.isIoFailure()) throw FileFault(made.reason(), Absolute(*out));
    ThrowIfFailed(made);
    ThrowIfFailed(lock.Take(Absolute(*out), "this fit"));
  }
  FitRun run;
  run.model = shared;
  Status fitted = Status::Ok(), sampled = Status::Ok();
  std::atomic<bool> stop{false};
  RunInterruptibly(
      [&] {
        fitted = RunFit(model, threads, stop, {}, run.result);
        if (!fitted.ok() || !model.description().posterior || run.result.stopped) return;
        run.posterior.emplace();
        sampled = SamplePosterior(model, run.result, threads, stop, {}, *run.posterior);
      },
      stop, stopEvent);
  if (!fitted.ok()) throw Fault("the fit could not run the model: " + fitted.text());
  if (!sampled.ok()) throw Fault("the posterior could not be sampled: " + sampled.text());
  const PosteriorResult* posterior = run.posterior ? &*run.posterior : nullptr;

  if (out) {
    FitFilesWritten files;
    ThrowIfFailed(WriteFitFiles(model, run.result, Absolute(*out), saveModel, files, posterior));
    run.written = files.written;
  }
  run.report = FitReportText(model, run.result) +
               (posterior ? PosteriorReportText(model, *posterior) : std::string());
  run.samples = posterior ? ResultFrame(PosteriorTable(*posterior)) : py::none();
  run.posteriorSummary = posterior ? ResultFrame(PosteriorSummaryTable(*posterior)) : py::none();
  run.estimates = ResultFrame(EstimatesTable(run.result));
  run.fitted = ResultFrame(FittedTable(model, run.result));
  run.correlation =
      MatrixFrame(run.result.correlation, Each(run.result.estimates, &ParameterEstimate::name));
  return run;
}

}  // namespace corvane::python
