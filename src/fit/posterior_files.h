#pragma once

// What a fit's posterior adds to its folder: posterior.csv (the kept samples,
// walker and step, each sampled quantity in its units, and the log
// posterior), pairs.svg (the pairs plot), and its section of fit-report.txt.

#include <string>

#include "fit/fit_model.h"
#include "fit/posterior.h"
#include "output/result_table.h"

namespace corvane {

inline constexpr const char* kPosteriorFile = "posterior.csv";
inline constexpr const char* kPairsPlotFile = "pairs.svg";

ResultTable PosteriorTable(const PosteriorResult& posterior);
// The per-quantity summary: mean, median, credible limits and diagnostics.
ResultTable PosteriorSummaryTable(const PosteriorResult& posterior);
std::string PosteriorReportText(const FitModel& model, const PosteriorResult& posterior);

}  // namespace corvane
