#pragma once

// What a fit leaves in its output folder: estimates.csv (one line per
// parameter), covariance.csv (the estimates' covariance in the search scale,
// from which a prediction draws correlated values), fitted.csv (one line per
// measured point) and fit-report.txt, and on request the model with the
// estimates written in.

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"
#include "fit/fit.h"
#include "fit/posterior.h"
#include "output/result_table.h"

namespace corvane {

inline constexpr const char* kEstimatesFile = "estimates.csv";
inline constexpr const char* kCovarianceFile = "covariance.csv";
inline constexpr const char* kFittedFile = "fitted.csv";
inline constexpr const char* kFitReportFile = "fit-report.txt";
inline constexpr const char* kFitFiles[] = {kEstimatesFile, kCovarianceFile, kFittedFile,
                                            kFitReportFile};

// estimates.csv: one row per parameter. fitted.csv: one row per measured
// point, series after series, with the fitted value and the residual.
ResultTable EstimatesTable(const FitResult& result);
ResultTable FittedTable(const FitModel& model, const FitResult& result);
// covariance.csv: a row and a column per parameter, of the search-scale
// values (the decimal logarithm on a log scale).
ResultTable CovarianceTable(const FitResult& result);
std::string EstimatesCsvText(const FitResult& result);
std::string FittedCsvText(const FitModel& model, const FitResult& result);
std::string FitReportText(const FitModel& model, const FitResult& result);

// The files a fit wrote, in order, and the files of an earlier fit that it
// removed.
struct FitFilesWritten {
  std::vector<std::filesystem::path> written;
  std::vector<std::filesystem::path> removed;
};

// Writes the four files into `folder` (made if missing), with a posterior
// also posterior.csv and pairs.svg and its section of the report, and with
// `saveModel` the model with the estimates under its own file name (beside
// it under a new name when that would replace the model the fit read), all as
// one set: a failure leaves the folder as it was. What an earlier fit left
// there that this one does not write (the model it saved, named by its
// report, or its posterior's files) goes, for it is not this fit's.
Status WriteFitFiles(const FitModel& model, const FitResult& result,
                     const std::filesystem::path& folder, bool saveModel, FitFilesWritten& files,
                     const PosteriorResult* posterior = nullptr);

}  // namespace corvane
