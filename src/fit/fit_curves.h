#pragma once

// A fit's measured points and fitted values on one time line, for a plot:
// the times of every series' points together, and per series its measured
// values (NaN at the times it has no point) and its fitted values, joined
// linearly between its points (NaN before its first and after its last).

#include <vector>

#include "fit/fit_model.h"

namespace corvane {

struct FitCurves {
  std::vector<double> times;                  // h, ascending, each once
  std::vector<std::vector<double>> measured;  // [series][time]
  std::vector<std::vector<double>> fitted;    // [series][time]
};

// `predicted`: the fitted value at every measured point, series after series
// (FitResult::predicted).
FitCurves MakeFitCurves(const FitModel& model, const std::vector<double>& predicted);

}  // namespace corvane
