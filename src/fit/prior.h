#pragma once

// A fitted parameter's prior for a posterior: uniform on the parameter's
// scale inside its bounds, or a normal or log-normal density truncated to
// them. Densities are of the search-scale value (the decimal logarithm on a
// log scale), so a prior on the value carries the change of variable.

#include "common/status.h"
#include "study/scaled_range.h"

namespace corvane {

enum class PriorKind { kUniform, kNormal, kLogNormal };

struct Prior {
  PriorKind kind = PriorKind::kUniform;
  double centre = 0;  // the mean (normal), the median (log-normal)
  double spread = 0;  // the standard deviation (normal), the geometric one (log-normal)
};

// The logarithm of the prior density, up to a constant, at the search-scale
// value x of a parameter with range `range`; -infinity outside the bounds.
double LogPrior(const Prior& prior, const ScaledRange& range, double x);

// A prior's centre inside the bounds, its spread positive (a geometric
// standard deviation above 1), a log-normal on positive values only.
Status CheckPrior(const Prior& prior, const ScaledRange& range);

// "uniform", "normal (mean M, sd S)" or "log-normal (median M, gsd G)".
std::string PriorText(const Prior& prior);

}  // namespace corvane
