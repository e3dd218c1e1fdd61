#include "fit/fit_model.h"

#include <algorithm>
#include <cmath>

#include "common/number_format.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/output_row_builder.h"
#include "run/run_request.h"
#include "sensitivity/perturbed_models.h"

namespace corvane {
namespace {

std::string Header(const OutputColumn& column) {
  return column.unit.empty() ? column.name : column.name + " " + column.unit;
}

// The column's place in the model's tables, concentrations first.
bool FindColumn(const OutputRowBuilder& rows, const std::string& header, MatchedSeries& series) {
  for (bool flux : {false, true}) {
    const std::vector<OutputColumn>& columns =
        flux ? rows.fluxColumns() : rows.concentrationColumns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (Header(columns[c]) == header) {
        series.fluxTable = flux;
        series.column = static_cast<int>(c);
        return true;
      }
  }
  return false;
}

Status MatchSeries(const CompiledModel& compiled, std::vector<MeasuredSeries> measured,
                   std::vector<MatchedSeries>& matched) {
  const OutputRowBuilder rows(compiled.model, compiled.outputOptions);
  for (MeasuredSeries& m : measured) {
    MatchedSeries series{std::move(m)};
    if (!FindColumn(rows, series.measured.header, series))
      return Status::Fault(series.measured.file.string() + ": line 1: the column \"" +
                           series.measured.header +
                           "\" is not among the model's output columns (named with their units, "
                           "as in its full-precision CSV files)");
    for (const MeasuredPoint& point : series.measured.points)
      if (point.t < 0 || point.t > compiled.model.t1)
        return Status::Fault(series.measured.file.string() + ": line " +
                             std::to_string(point.line) + ": the time " + ValueText(point.t) +
                             " h lies outside the run (0 .. " + ValueText(compiled.model.t1) +
                             " h)");
    matched.push_back(std::move(series));
  }
  return Status::Ok();
}

}  // namespace

Status FitModel::Make(const FitDescription& description, const ModelDocument& labelled,
                      FitModel& model, std::filesystem::path* unreadable) {
  auto failedToRead = [unreadable](const Status& status, const std::filesystem::path& file) {
    if (unreadable && status.isIoFailure()) *unreadable = file;
    return status;
  };
  FitModel made;
  made.description_ = description;
  made.document_ = labelled;
  if (Status read = ReadModel(description.model, made.document_); !read.ok())
    return read.isIoFailure() ? failedToRead(read, description.model)
                              : Status::Fault(description.model.string() + ": " + read.text());
  if (Status found = FindNumberInputs(made.document_, ParameterNames(description), made.inputs_);
      !found.ok())
    return Status::Fault(description.file.string() + ": " + found.text());
  const CompileResult compiled = CompileModel(made.document_);
  if (!compiled.outcome.ok())
    return Status::Fault(description.model.string() + ": " + compiled.outcome.status.text());
  std::vector<MeasuredSeries> measured;
  for (const MeasurementFile& file : description.measurements)
    if (Status read = ReadMeasurements(file, measured); !read.ok())
      return failedToRead(read, file.file);
  if (Status matched = MatchSeries(*compiled.compiled, std::move(measured), made.series_);
      !matched.ok())
    return matched;
  for (const MatchedSeries& s : made.series_) {
    made.pointCount_ += static_cast<int>(s.measured.points.size());
    made.withSd_ = made.withSd_ || s.measured.withSd;
  }
  // Without a degree of freedom left the fit has no residual to judge it by.
  const int parameters = static_cast<int>(description.parameters.size());
  if (made.pointCount_ < parameters + 1)
    return Status::Fault(description.file.string() + ": " + std::to_string(parameters) +
                         (parameters == 1 ? " parameter needs" : " parameters need") +
                         " at least " + std::to_string(parameters + 1) +
                         " measured points; the measurement files give " +
                         std::to_string(made.pointCount_));
  model = std::move(made);
  return Status::Ok();
}

ModelDocument FitModel::WithValues(const std::vector<double>& values) const {
  ModelDocument document = document_;
  for (std::size_t k = 0; k < inputs_.size(); ++k)
    WriteValue(document, inputs_[k], values[k]);
  return document;
}

Status FitModel::Predict(const std::vector<double>& values, const std::atomic<bool>& stop,
                         std::vector<double>& predicted) const {
  RunRequest request;
  request.source = WithValues(values);
  request.solving = description_.solving;
  request.keepSeries = true;
  const RunOutcome outcome = ExecuteRun(request, stop);
  if (outcome.kind == RunOutcomeKind::kStopped) return Status::Fault("the run was stopped");
  if (!outcome.ok()) return outcome.status;
  predicted.clear();
  for (const MatchedSeries& s : series_) {
    const RecordedTable& table =
        s.fluxTable ? outcome.series.flux() : outcome.series.concentration();
    for (const MeasuredPoint& point : s.measured.points)
      predicted.push_back(table.ValueAt(s.column, point.t));
  }
  return Status::Ok();
}

Status FitModel::Predict(const std::vector<double>& values, const SensitivityGrid& grid,
                         SensitivityAccuracy accuracy, const std::atomic<bool>& stop,
                         std::vector<double>& predicted, std::vector<double>* derivatives) const {
  const ModelDocument document = WithValues(values);
  const CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return compiled.outcome.status;
  std::vector<ParameterNeighbours> neighbours;
  if (derivatives) {
    std::vector<std::string> titles;
    for (const FitParameter& p : description_.parameters)
      titles.push_back(InputTitle(p));
    if (Status made = NeighbourModels(document, *compiled.compiled, inputs_, titles, neighbours);
        !made.ok())
      return made;
  }
  OutputSensitivities outputs;
  if (Status ended = RunEndStatus(RunWithSensitivities(*compiled.compiled, neighbours, grid,
                                                       description_.solving.relativeTolerance, stop,
                                                       {}, outputs, accuracy));
      !ended.ok())
    return ended;
  predicted.clear();
  const std::size_t p = neighbours.size();
  if (derivatives) derivatives->clear();
  for (const MatchedSeries& s : series_) {
    const RecordedTable& table = s.fluxTable ? outputs.flux : outputs.concentration;
    for (const MeasuredPoint& point : s.measured.points) {
      predicted.push_back(table.ValueAt(s.column, point.t));
      for (std::size_t k = 0; k < p && derivatives; ++k)
        derivatives->push_back(
            (s.fluxTable ? outputs.fluxDerivatives[k] : outputs.concentrationDerivatives[k])
                .ValueAt(s.column, point.t));
    }
  }
  return Status::Ok();
}

Status FitModel::FindConvergedGrid(const std::vector<double>& values, const std::atomic<bool>& stop,
                                   SensitivityGrid& grid, ResolutionReached& reached) const {
  const CompileResult compiled = CompileModel(WithValues(values));
  if (!compiled.outcome.ok()) return compiled.outcome.status;
  return corvane::FindConvergedGrid(*compiled.compiled, description_.solving, stop, {}, reached,
                                    grid);
}

std::vector<double> FitModel::ResidualScales() const {
  std::vector<double> scales;
  for (const MatchedSeries& s : series_)
    for (const MeasuredPoint& point : s.measured.points)
      scales.push_back(std::sqrt(s.measured.weight) / (s.measured.withSd ? point.sd : 1.0));
  return scales;
}

std::string FitModel::parameterUnit(int parameter) const {
  return InputUnit(inputs_[parameter]);
}

Status ApplyEstimates(const FitDescription& description, const std::vector<double>& values,
                      ModelDocument& document) {
  std::vector<FoundInput> inputs;
  if (Status found = FindNumberInputs(document, ParameterNames(description), inputs); !found.ok())
    return Status::Fault(description.file.string() + ": " + found.text());
  for (std::size_t k = 0; k < inputs.size() && k < values.size(); ++k)
    WriteValue(document, inputs[k], values[k]);
  return Status::Ok();
}

std::vector<double> FitModel::Residuals(const std::vector<double>& predicted) const {
  std::vector<double> residuals;
  residuals.reserve(predicted.size());
  std::size_t i = 0;
  for (const MatchedSeries& s : series_) {
    const double scale = std::sqrt(s.measured.weight);
    for (const MeasuredPoint& point : s.measured.points) {
      const double sd = s.measured.withSd ? point.sd : 1.0;
      residuals.push_back(scale * (predicted[i++] - point.value) / sd);
    }
  }
  return residuals;
}

}  // namespace corvane
