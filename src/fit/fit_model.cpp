#include "fit/fit_model.h"

#include <algorithm>
#include <cmath>

#include "common/text_encoding.h"
#include "compiler/compile.h"
#include "compiler/layer_resolution.h"
#include "document/model_file.h"
#include "output/output_row_builder.h"
#include "run/run_request.h"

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

// The inputs a parameter sets: itself, or for a layer's "Initial
// concentration" each slice's.
std::vector<VariedInput> Inputs(const FitParameter& parameter) {
  std::string row = Trim(parameter.row);
  if (const auto unit = row.rfind(" ("); unit != std::string::npos && row.back() == ')')
    row.resize(unit);
  if (!EqualIgnoringCase(row, "initial concentration")) return {AsInput(parameter)};
  std::vector<VariedInput> slices;
  for (int slice = 0; slice < kSlicesPerLayer; ++slice) {
    slices.push_back(AsInput(parameter));
    slices.back().row = "Initial concentration, slice " + std::to_string(slice);
  }
  return slices;
}

bool SameCell(const InputCell& a, const InputCell& b) {
  return a.field == b.field && a.table == b.table && a.column == b.column && a.row == b.row;
}

// The earlier parameter whose cells `cells` shares, if any.
const FitParameter* SameCellsAs(const std::vector<FitParameter>& parameters,
                                const std::vector<std::vector<InputCell>>& found,
                                const std::vector<InputCell>& cells) {
  for (std::size_t k = 0; k < found.size(); ++k)
    for (const InputCell& a : found[k])
      for (const InputCell& b : cells)
        if (SameCell(a, b)) return &parameters[k];
  return nullptr;
}

}  // namespace

Status FitModel::Make(const FitDescription& description, const ModelDocument& labelled,
                      FitModel& model) {
  FitModel made;
  made.description_ = description;
  made.document_ = labelled;
  if (Status read = ReadModel(description.model, made.document_); !read.ok())
    return read.isIoFailure() ? read
                              : Status::Fault(description.model.string() + ": " + read.text());
  for (const FitParameter& parameter : description.parameters) {
    std::vector<InputCell> cells;
    if (Status found = FindInputCells(made.document_, Inputs(parameter), cells); !found.ok())
      return Status::Fault(description.file.string() + ": " + found.text());
    if (const FitParameter* earlier = SameCellsAs(description.parameters, made.cells_, cells))
      return Status::Fault(description.file.string() + ": line " + std::to_string(parameter.line) +
                           ": the parameter \"" + ParameterName(parameter) +
                           "\" is listed twice (line " + std::to_string(earlier->line) + ")");
    made.cells_.push_back(std::move(cells));
  }
  const CompileResult compiled = CompileModel(made.document_);
  if (!compiled.outcome.ok())
    return Status::Fault(description.model.string() + ": " + compiled.outcome.status.text());
  std::vector<MeasuredSeries> measured;
  for (const MeasurementFile& file : description.measurements)
    if (Status read = ReadMeasurements(file, measured); !read.ok()) return read;
  if (Status matched = MatchSeries(*compiled.compiled, std::move(measured), made.series_);
      !matched.ok())
    return matched;
  for (const MatchedSeries& s : made.series_) {
    made.pointCount_ += static_cast<int>(s.measured.points.size());
    made.withSd_ = made.withSd_ || s.measured.withSd;
  }
  model = std::move(made);
  return Status::Ok();
}

ModelDocument FitModel::WithValues(const std::vector<double>& values) const {
  ModelDocument document = document_;
  for (std::size_t k = 0; k < cells_.size(); ++k)
    for (const InputCell& cell : cells_[k])
      WriteValue(document, cell, values[k]);
  return document;
}

Status FitModel::Predict(const std::vector<double>& values, const std::atomic<bool>& stop,
                         std::vector<double>& predicted) const {
  RunRequest request;
  request.source = WithValues(values);
  request.solver = description_.solving.solver == "bdf" ? Solver::kBdf : Solver::kRkf45;
  ParseLayerResolution(description_.solving.layers, request.layers);  // checked when read
  if (!description_.solving.rtol.empty())
    request.relativeTolerance = std::stod(description_.solving.rtol);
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

std::string FitModel::parameterUnit(int parameter) const {
  const InputCell& cell = cells_[parameter].front();
  switch (cell.field) {
    case DocumentField::kRoomVolume:
      return "m3";
    case DocumentField::kBaseVentilation:
      return "1/h";
    case DocumentField::kAirInitial:
      return "ug/m3";
    case DocumentField::kNone:
      break;
  }
  const std::string& label = document_.table(cell.table).grid.cell(0, cell.row);
  const auto open = label.rfind(" (");
  if (open == std::string::npos || label.back() != ')') return "";
  return label.substr(open + 2, label.size() - open - 3);
}

Status ApplyEstimates(const FitDescription& description, const std::vector<double>& values,
                      ModelDocument& document) {
  std::vector<std::vector<InputCell>> cells;
  for (const FitParameter& parameter : description.parameters) {
    cells.emplace_back();
    if (Status found = FindInputCells(document, Inputs(parameter), cells.back()); !found.ok())
      return Status::Fault(description.file.string() + ": " + found.text());
  }
  for (std::size_t k = 0; k < cells.size() && k < values.size(); ++k)
    for (const InputCell& cell : cells[k])
      WriteValue(document, cell, values[k]);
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
