#pragma once

// A prediction's bands: gathered as a sweep is (summary.csv, sensitivity.csv,
// failed.csv), and besides them
//   DIR/bands.csv   per summarised column and output time: the draws, the
//                   mean and the 2.5, 5, 25, 50, 75, 95 and 97.5 % points
//                   (type-7 percentiles) over the draws
// A prediction's folder is a sweep plan that also holds the prediction it
// was made from (prediction.toml), so that `sweep gather` writes the bands.

#include <filesystem>

#include "common/status.h"
#include "output/result_table.h"
#include "sweep/sweep_gather.h"

namespace corvane {

inline constexpr const char* kBandsFile = "bands.csv";
inline constexpr const char* kPredictionCopyFile = "prediction.toml";

// What bands.csv holds.
ResultTable BandsTable(const SweepSummary& summary, int draws);

// True when `folder` holds a prediction's plan.
bool HoldsPrediction(const std::filesystem::path& folder);

// Gathers the draws' results as GatherSweep does and writes bands.csv. Bands
// need every draw at the same output times: a draw at other times refuses
// them (a fault that names it), and bands.csv is not written.
Status GatherPrediction(const std::filesystem::path& folder, GatherOutcome& outcome,
                        int threads = 1);

}  // namespace corvane
