#pragma once

// The statistics that sweeps report over their variants and samplers over
// their samples.

#include <vector>

namespace corvane {

double Mean(const std::vector<double>& values);
// The sample standard deviation (n - 1); 0 for fewer than two values.
double StandardDeviation(const std::vector<double>& values);
// The p-th quantile (p in [0, 1]) of values sorted in ascending order, by
// linear interpolation between them (the usual "type 7" definition of R and
// NumPy). The caller sorts, once for several quantiles.
double PercentileOfSorted(const std::vector<double>& sorted, double p);
// Pearson's correlation; NaN when either side does not vary.
double PearsonCorrelation(const std::vector<double>& x, const std::vector<double>& y);
// Spearman's rank correlation: the Pearson correlation of the ranks, tied
// values sharing their mean rank. NaN when either side does not vary.
double SpearmanCorrelation(const std::vector<double>& x, const std::vector<double>& y);
// The time average of a series by the trapezoidal rule; the value itself for
// a single time.
double TimeAverage(const std::vector<double>& times, const std::vector<double>& values);

}  // namespace corvane
