#include "predict/prediction_bands.h"

#include "common/text_file.h"

namespace corvane {

ResultTable BandsTable(const SweepSummary& summary, int draws) {
  std::vector<std::string> names;
  std::vector<double> times;
  for (const ColumnSummary& column : summary.columns) {
    names.insert(names.end(), summary.times.size(), column.header);
    times.insert(times.end(), summary.times.begin(), summary.times.end());
  }
  const std::size_t rows = names.size();
  ResultTable table;
  table.Texts("column", std::move(names))
      .Numbers("time (h)", std::move(times))
      .Counts("draws", std::vector<std::int64_t>(rows, draws))
      .Numbers("mean", ColumnSeries(summary, &ColumnSummary::mean))
      .Numbers("p2.5", ColumnSeries(summary, &ColumnSummary::p2_5))
      .Numbers("p5", ColumnSeries(summary, &ColumnSummary::p5))
      .Numbers("p25", ColumnSeries(summary, &ColumnSummary::p25))
      .Numbers("p50", ColumnSeries(summary, &ColumnSummary::p50))
      .Numbers("p75", ColumnSeries(summary, &ColumnSummary::p75))
      .Numbers("p95", ColumnSeries(summary, &ColumnSummary::p95))
      .Numbers("p97.5", ColumnSeries(summary, &ColumnSummary::p97_5));
  return table;
}

bool HoldsPrediction(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kPredictionCopyFile, error);
}

Status GatherPrediction(const std::filesystem::path& folder, GatherOutcome& outcome, int threads) {
  if (Status status = GatherSweep(folder, outcome, threads); !status.ok()) return status;
  for (const FailedVariant& failed : outcome.failed)
    if (failed.otherTimes) {
      std::error_code error;
      std::filesystem::remove(folder / kBandsFile, error);  // an earlier gather's
      return Status::Fault("draw " + std::to_string(failed.variant) + ": " + failed.reason +
                           "; bands need the same output times for every draw, so " + kBandsFile +
                           " is not written");
    }
  return WriteFileAtomically(
      folder / kBandsFile,
      ResultCsvText(BandsTable(outcome.summary, outcome.complete), StatisticText));
}

}  // namespace corvane
