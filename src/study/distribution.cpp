#include "study/distribution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {
namespace {

// Acklam's rational approximation (relative error 1.2e-9), polished by one
// Halley step against the exact cumulative distribution.
double AcklamQuantile(double p) {
  constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                          1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                          6.680131188771972e+01, -1.328068155288572e+01};
  constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                          -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                          3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  auto tail = [&](double q) {
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  };
  if (p < kLow) return tail(std::sqrt(-2 * std::log(p)));
  if (p > 1 - kLow) return -tail(std::sqrt(-2 * std::log(1 - p)));
  const double q = p - 0.5;
  const double r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// The quantile of a normal distribution (in x, or in ln x for the log-normal)
// between the cumulative probabilities of the two bounds.
double TruncatedNormal(double mean, double sd, double low, double high, double u) {
  const double pLow = NormalCdf((low - mean) / sd);
  const double pHigh = NormalCdf((high - mean) / sd);
  const double p = pLow + u * (pHigh - pLow);
  return std::clamp(mean + sd * NormalQuantile(p), low, high);
}

double Triangular(double low, double mode, double high, double u) {
  const double width = high - low;
  if (width <= 0) return low;
  const double split = (mode - low) / width;
  if (u < split) return low + std::sqrt(u * width * (mode - low));
  return high - std::sqrt((1 - u) * width * (high - mode));
}

}  // namespace

double NormalCdf(double x) {
  return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

double NormalQuantile(double p) {
  if (p <= 0) return -INFINITY;
  if (p >= 1) return INFINITY;
  double x = AcklamQuantile(p);
  const double e = NormalCdf(x) - p;
  const double step = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
  x -= step / (1 + x * step / 2);
  return x;
}

double ValueAt(const Distribution& d, double u) {
  switch (d.kind) {
    case DistributionKind::kList: {
      const auto index = static_cast<std::size_t>(u * static_cast<double>(d.values.size()));
      return d.values[std::min(index, d.values.size() - 1)];
    }
    case DistributionKind::kUniform:
      return std::clamp(d.min + u * (d.max - d.min), d.min, d.max);
    case DistributionKind::kLogUniform:
      return std::clamp(d.min * std::pow(d.max / d.min, u), d.min, d.max);
    case DistributionKind::kNormal:
      return TruncatedNormal(d.centre, d.spread, d.min, d.max, u);
    case DistributionKind::kLogNormal:
      return std::clamp(std::exp(TruncatedNormal(std::log(d.centre), std::log(d.spread),
                                                 std::log(d.min), std::log(d.max), u)),
                        d.min, d.max);
    case DistributionKind::kTriangular:
      return std::clamp(Triangular(d.min, d.centre, d.max, u), d.min, d.max);
  }
  return d.min;
}

}  // namespace corvane
