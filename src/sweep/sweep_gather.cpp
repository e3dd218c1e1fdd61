#include "sweep/sweep_gather.h"

#include <cmath>

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "output/csv_files.h"
#include "sweep/input_cells.h"
#include "sweep/sampling.h"
#include "sweep/statistics.h"
#include "sweep/sweep_description.h"
#include "sweep/variant_results.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A number for the statistics files; "n.a." where it is undefined (a
// correlation with an input or output that does not vary).
std::string Number(double value) {
  return std::isnan(value) ? std::string("n.a.") : ValueText(value);
}

SweepSummary Summarise(const std::vector<std::string>& names,
                       const std::vector<VariantResult>& results) {
  SweepSummary summary{results.front().times, {}};
  for (std::size_t column = 0; column < names.size(); ++column) {
    const ResultColumn& first = results.front().columns[column];
    ColumnSummary& stats = summary.columns.emplace_back();
    stats.name = names[column];
    stats.header = first.header;
    stats.fluxTable = first.fluxTable;
    for (std::size_t k = 0; k < summary.times.size(); ++k) {
      std::vector<double> values;
      for (const VariantResult& result : results)
        values.push_back(result.columns[column].values[k]);
      stats.mean.push_back(Mean(values));
      stats.sd.push_back(StandardDeviation(values));
      stats.p5.push_back(Percentile(values, 0.05));
      stats.p50.push_back(Percentile(values, 0.5));
      stats.p95.push_back(Percentile(values, 0.95));
    }
  }
  return summary;
}

std::string SummaryText(const SweepSummary& summary, int variants) {
  std::string text = "column,time (h),variants,mean,sd,p5,p50,p95\n";
  for (const ColumnSummary& stats : summary.columns)
    for (std::size_t k = 0; k < summary.times.size(); ++k)
      text += CsvField(stats.name) + "," + Number(summary.times[k]) + "," +
              std::to_string(variants) + "," + Number(stats.mean[k]) + "," + Number(stats.sd[k]) +
              "," + Number(stats.p5[k]) + "," + Number(stats.p50[k]) + "," + Number(stats.p95[k]) +
              "\n";
  return text;
}

std::vector<InputSensitivity> Sensitivities(const SweepDescription& description,
                                            const Samples& samples,
                                            const std::vector<int>& complete,
                                            const std::vector<VariantResult>& results) {
  std::vector<InputSensitivity> sensitivities;
  for (std::size_t input = 0; input < description.inputs.size(); ++input) {
    InputSensitivity& found = sensitivities.emplace_back();
    found.input = InputName(description.inputs[input]);
    std::vector<double> x;
    for (int variant : complete)
      x.push_back(samples[variant][input]);
    for (std::size_t column = 0; column < description.summarised.size(); ++column) {
      std::vector<double> last, average;
      for (const VariantResult& result : results) {
        last.push_back(result.columns[column].values.back());
        average.push_back(TimeAverage(result.times, result.columns[column].values));
      }
      found.atLastTime.push_back(SpearmanCorrelation(x, last));
      found.timeAverage.push_back(SpearmanCorrelation(x, average));
    }
  }
  return sensitivities;
}

std::string SensitivityText(const std::vector<InputSensitivity>& sensitivities,
                            const std::vector<std::string>& columns) {
  std::string text = "input,column,at last time,time average\n";
  for (const InputSensitivity& found : sensitivities)
    for (std::size_t column = 0; column < columns.size(); ++column)
      text += CsvField(found.input) + "," + CsvField(columns[column]) + "," +
              Number(found.atLastTime[column]) + "," + Number(found.timeAverage[column]) + "\n";
  return text;
}

std::string FailedText(const std::vector<FailedVariant>& failed) {
  std::string text = "variant,reason\n";
  for (const FailedVariant& f : failed)
    text += std::to_string(f.variant) + "," + CsvField(f.reason) + "\n";
  return text;
}

}  // namespace

Status GatherSweep(const fs::path& folder, GatherOutcome& outcome, int threads) {
  SweepDescription description;
  if (!fs::exists(folder / kSweepCopyFile))
    return Status::Fault("No sweep plan in " + folder.string() + " (no " + kSweepCopyFile + ")");
  if (Status status = ReadSweepDescription(folder / kSweepCopyFile, description); !status.ok())
    return status;
  const Samples samples = DrawSamples(description);

  outcome = GatherOutcome{};
  outcome.variants = description.variants;
  std::vector<VariantResult> read(description.variants);
  ParallelFor(read.size(), threads, [&](std::size_t k) {
    const int variant = static_cast<int>(k) + 1;
    read[k] = ReadVariantResult(FilesOfVariant(folder, variant, description.variants),
                                description.summarised);
  });
  std::vector<int> complete;
  std::vector<VariantResult> results;
  for (int variant = 1; variant <= description.variants; ++variant) {
    VariantResult& result = read[variant - 1];
    if (result.complete && !results.empty() && result.times.size() != results.front().times.size())
      result = {false, "its output times differ from those of the other variants", {}, {}};
    if (!result.complete) {
      outcome.failed.push_back({variant, result.reason});
      continue;
    }
    complete.push_back(variant - 1);
    results.push_back(std::move(result));
  }
  outcome.complete = static_cast<int>(results.size());

  if (Status status = WriteFileAtomically(folder / kFailedFile, FailedText(outcome.failed));
      !status.ok())
    return status;
  if (results.empty()) return Status::Fault("No variant of the sweep has complete results");
  outcome.summary = Summarise(description.summarised, results);
  if (Status status = WriteFileAtomically(folder / kSummaryFile,
                                          SummaryText(outcome.summary, outcome.complete));
      !status.ok())
    return status;
  outcome.sensitivity = Sensitivities(description, samples, complete, results);
  return WriteFileAtomically(folder / kSensitivityFile,
                             SensitivityText(outcome.sensitivity, description.summarised));
}

}  // namespace corvane
