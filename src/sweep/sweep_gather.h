#pragma once

// Gathers a sweep's results: reads every variant's CSV files and writes
//   DIR/summary.csv      per summarised column and output time: the mean,
//                        standard deviation and 5th, 50th and 95th percentiles
//   DIR/sensitivity.csv  per varied input and summarised column: Spearman's
//                        rank correlation with the value at the last output
//                        time and with the time-averaged value
//   DIR/failed.csv       the variants left out, each with its reason

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace corvane {

struct FailedVariant {
  int variant;
  std::string reason;
};

struct GatherOutcome {
  int variants = 0;
  int complete = 0;
  std::vector<FailedVariant> failed;
};

// Fails when the folder holds no plan, or when no variant is complete (then
// only failed.csv is written).
Status GatherSweep(const std::filesystem::path& folder, GatherOutcome& outcome);

}  // namespace corvane
