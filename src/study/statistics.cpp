#include "study/statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvane {
namespace {

std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first;
    while (last + 1 < order.size() && values[order[last + 1]] == values[order[first]])
      ++last;
    const double shared = (static_cast<double>(first + last) / 2) + 1;
    for (std::size_t i = first; i <= last; ++i)
      ranks[order[i]] = shared;
    first = last + 1;
  }
  return ranks;
}

}  // namespace

double Mean(const std::vector<double>& values) {
  if (values.empty()) return NAN;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double StandardDeviation(const std::vector<double>& values) {
  if (values.size() < 2) return 0;
  const double mean = Mean(values);
  double sum = 0;
  for (double value : values)
    sum += (value - mean) * (value - mean);
  return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

double PercentileOfSorted(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return NAN;
  const double position = p * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

double PearsonCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  const double mx = Mean(x);
  const double my = Mean(y);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  if (sxx == 0 || syy == 0) return NAN;
  return sxy / std::sqrt(sxx * syy);
}

double SpearmanCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.size() < 2) return NAN;
  return PearsonCorrelation(Ranks(x), Ranks(y));
}

double TimeAverage(const std::vector<double>& times, const std::vector<double>& values) {
  if (values.size() < 2) return values.empty() ? NAN : values.front();
  double area = 0;
  for (std::size_t i = 1; i < values.size(); ++i)
    area += (times[i] - times[i - 1]) * (values[i] + values[i - 1]) / 2;
  const double span = times.back() - times.front();
  return span > 0 ? area / span : values.front();
}

}  // namespace corvane
