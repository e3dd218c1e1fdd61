#include "fit/fit_files.h"

#include <system_error>

#include "common/number_format.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "output/csv_files.h"
#include "output/full_precision_csv.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::string Number(double value) {
  return FullPrecisionNumber(value);
}

std::string Short(double value) {
  return FormatGeneral(value, 4, 2);
}

}  // namespace

std::string EstimatesCsvText(const FitResult& result) {
  std::string text = "parameter,estimate,standard error,lower 95%,upper 95%,scale,at bound\n";
  for (const ParameterEstimate& e : result.estimates)
    text += CsvField(e.name) + "," + Number(e.value) + "," + Number(e.standardError) + "," +
            Number(e.low) + "," + Number(e.high) + "," + (e.logarithmic ? "log" : "linear") + "," +
            (e.atBound ? "yes" : "no") + "\n";
  return text;
}

std::string FittedCsvText(const FitModel& model, const FitResult& result) {
  std::string text = "column,time (h),measured,fitted,residual\n";
  std::size_t i = 0;
  for (const MatchedSeries& s : model.series())
    for (const MeasuredPoint& point : s.measured.points) {
      const double fitted = result.predicted[i++];
      text += CsvField(s.measured.header) + "," + Number(point.t) + "," + Number(point.value) +
              "," + Number(fitted) + "," + Number(fitted - point.value) + "\n";
    }
  return text;
}

std::string FitReportText(const FitModel& model, const FitResult& result) {
  const FitDescription& d = model.description();
  std::string text = "Fit of " + d.model.filename().string() + "\n\n";
  text += std::to_string(model.pointCount()) + " measured points in " +
          std::to_string(model.series().size()) + " series, " +
          std::to_string(result.estimates.size()) + " parameters, " + std::to_string(d.starts) +
          (d.starts == 1 ? " start" : " starts") + " (best: start " +
          std::to_string(result.bestStart) + ", " + std::to_string(result.iterations) +
          " iterations), " + std::to_string(result.runs) + " runs with the " +
          (d.solving.solver == Solver::kBdf ? "stiff solver" : "RKF45") +
          ", layers: " + LayerResolutionText(d.solving.layers) + "\n";
  if (result.stopped) text += "Stopped before the fit converged: the best estimates so far.\n";
  text += "\nEstimates (95 % intervals from Student's t with " +
          std::to_string(result.degreesOfFreedom) + " degrees of freedom" +
          (model.withSd() ? ", from the measured standard deviations"
                          : ", scaled by the residual variance") +
          "; on a log scale the interval is symmetric in the logarithm):\n";
  for (const ParameterEstimate& e : result.estimates)
    text += "  " + e.name + " = " + Short(e.value) + "  (standard error " + Short(e.standardError) +
            "; 95 %: " + Short(e.low) + " .. " + Short(e.high) + ")" +
            (e.logarithmic ? " [log scale]" : "") + "\n";
  text += "\nCorrelations:\n";
  for (std::size_t i = 0; i < result.estimates.size(); ++i) {
    text += "  " + result.estimates[i].name + ":";
    for (double c : result.correlation[i])
      text += " " + FormatFixed(c, 4, 3);
    text += "\n";
  }
  text += "\nSum of squared weighted residuals: " + Short(result.sumOfSquares) + "\n";
  text += "R²: " + FormatFixed(result.rSquared, 8, 6) + "\n";
  text += "RMSE: " + Short(result.rmse) + "\n";
  text += "AIC: " + FormatGeneral(result.aic, 6, 2) +
          (model.withSd() ? " (chi-square + 2 p)" : " (n ln(RSS / n) + 2 p)") + "\n";
  text += "Condition number of the scaled Jacobian: " + Short(result.conditionNumber) + "\n";
  if (!result.warnings.empty()) {
    text += "\nWarnings:\n";
    for (const std::string& warning : result.warnings)
      text += "  " + warning + "\n";
  }
  return text;
}

Status WriteFitFiles(const FitModel& model, const FitResult& result, const fs::path& folder,
                     bool saveModel, std::vector<fs::path>& written) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return Status::IoFailure("cannot make the folder " + folder.string() + ": " + error.message());
  const std::pair<const char*, std::string> files[] = {
      {kEstimatesFile, EstimatesCsvText(result)},
      {kFittedFile, FittedCsvText(model, result)},
      {kFitReportFile, FitReportText(model, result)},
  };
  for (const auto& [name, text] : files) {
    if (Status status = WriteFileAtomically(folder / name, text); !status.ok()) return status;
    written.push_back(folder / name);
  }
  if (saveModel) {
    const fs::path path = folder / model.description().model.filename();
    if (Status status = WriteModel(path, model.WithValues(result.values())); !status.ok())
      return status;
    written.push_back(path);
  }
  return Status::Ok();
}

}  // namespace corvane
