#include "python/python_fit.h"

#include "common/number_format.h"
#include "fit/fit_files.h"
#include "python/interruptible.h"
#include "python/program_files.h"
#include "python/python_errors.h"
#include "python/python_frames.h"
#include "python/study_options.h"
#include "study/scaled_range.h"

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

// estimates.csv's columns, one row per parameter.
py::object EstimatesFrame(const std::vector<ParameterEstimate>& estimates) {
  std::vector<std::string> scales;
  std::vector<std::string> atBound;
  for (const ParameterEstimate& estimate : estimates) {
    scales.push_back(ScaleText(estimate.logarithmic ? Scale::kLog : Scale::kLinear));
    atBound.push_back(estimate.atBound ? "yes" : "no");
  }
  FrameColumns frame;
  frame.Texts("parameter", Each(estimates, &ParameterEstimate::name));
  frame.Numbers("estimate", Each(estimates, &ParameterEstimate::value));
  frame.Numbers("standard error", Each(estimates, &ParameterEstimate::standardError));
  frame.Numbers("lower 95%", Each(estimates, &ParameterEstimate::low));
  frame.Numbers("upper 95%", Each(estimates, &ParameterEstimate::high));
  frame.Texts("scale", scales);
  frame.Texts("at bound", atBound);
  return frame.Frame();
}

// fitted.csv's columns, one row per measured point, series after series.
py::object FittedFrame(const FitModel& model, const FitResult& result) {
  std::vector<std::string> columns;
  std::vector<double> times, measured, fitted, residuals;
  std::size_t i = 0;
  for (const MatchedSeries& series : model.series())
    for (const MeasuredPoint& point : series.measured.points) {
      const double prediction = result.predicted[i++];
      columns.push_back(series.measured.header);
      times.push_back(point.t);
      measured.push_back(point.value);
      fitted.push_back(prediction);
      residuals.push_back(prediction - point.value);
    }
  FrameColumns frame;
  frame.Texts("column", columns);
  frame.Numbers("time (h)", times);
  frame.Numbers("measured", measured);
  frame.Numbers("fitted", fitted);
  frame.Numbers("residual", residuals);
  return frame.Frame();
}

FitModel ReadFitModel(const fs::path& descriptionFile) {
  FitDescription description;
  if (Status read = ReadFitDescription(descriptionFile, description); !read.ok())
    ThrowDescriptionFault(descriptionFile, read);
  FitModel model;
  ThrowIfFailed(FitModel::Make(description, LabelledDocument(), model));
  return model;
}

}  // namespace

std::string FitRun::Repr() const {
  return "<corvane.FitResult of " + std::to_string(result.estimates.size()) + " parameters: R² " +
         FormatFixed(result.rSquared, 8, 6) + ", " + std::to_string(result.runs) + " runs" +
         (result.stopped ? ", stopped>" : ">");
}

FitRun RunFitDescription(const fs::path& description, const std::optional<fs::path>& out,
                         std::optional<int> jobs, bool saveModel, const py::object& stopEvent) {
  const int threads = Jobs(jobs);
  const FitModel model = ReadFitModel(description);
  FitRun run;
  Status fitted = Status::Ok();
  std::atomic<bool> stop{false};
  RunInterruptibly([&] { fitted = RunFit(model, threads, stop, {}, run.result); }, stop, stopEvent);
  if (!fitted.ok()) throw Fault("the fit could not run the model: " + fitted.text());

  if (out) ThrowIfFailed(WriteFitFiles(model, run.result, Absolute(*out), saveModel, run.written));
  run.report = FitReportText(model, run.result);
  run.estimates = EstimatesFrame(run.result.estimates);
  run.fitted = FittedFrame(model, run.result);
  run.correlation =
      MatrixFrame(run.result.correlation, Each(run.result.estimates, &ParameterEstimate::name));
  return run;
}

}  // namespace corvane::python
