#pragma once

// The distribution of one varied input, and the value at a given cumulative
// probability, so that every sampling method draws through one function.

#include <vector>

namespace corvane {

enum class DistributionKind { kList, kUniform, kLogUniform, kNormal, kLogNormal, kTriangular };

struct Distribution {
  DistributionKind kind = DistributionKind::kList;
  std::vector<double> values;  // a list
  double min = 0;              // bounds of every continuous distribution
  double max = 0;
  double centre = 0;  // the mean (normal), the median (log-normal), the mode (triangular)
  double spread = 0;  // the standard deviation (normal), the geometric one (log-normal)
};

// The value at cumulative probability u in [0, 1): a list's entry
// floor(u * size), or the continuous distribution's quantile restricted to
// [min, max] (the normal and log-normal ones truncated there).
double ValueAt(const Distribution& distribution, double u);

// The standard normal distribution and its inverse.
double NormalCdf(double x);
double NormalQuantile(double p);

}  // namespace corvane
