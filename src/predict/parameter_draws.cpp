#include "predict/parameter_draws.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "study/distribution.h"

namespace corvane {
namespace {

using Matrix = std::vector<std::vector<double>>;

// Draws beyond this many per kept draw mean that the Gaussian lies mostly
// outside the meaningful range: its truncation would be another distribution.
constexpr int kMostTriesPerDraw = 10;

// A probability in (0, 1) from the top 53 bits of one draw: never 0 or 1, so
// that its normal quantile is finite.
double OpenProbability(std::mt19937_64& random) {
  return (static_cast<double>(random() >> 11) + 0.5) * 0x1.0p-53;
}

// True when every value on a linear scale has the sign of its estimate.
bool Meaningful(const std::vector<FittedParameter>& parameters, const std::vector<double>& values) {
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const double estimate = parameters[k].estimate;
    if (!parameters[k].logarithmic && estimate != 0 && !(values[k] * estimate > 0)) return false;
  }
  return true;
}

Status DrawFromGaussian(const FitFolder& fit, int count, std::mt19937_64& random,
                        ParameterDraws& draws) {
  const std::vector<FittedParameter>& parameters = fit.parameters;
  const std::size_t n = parameters.size();
  const std::optional<Matrix> factor = CholeskyFactor(fit.covariance);
  if (!factor)
    return Status::Fault(
        "the fit's covariance is not one (it has a negative direction); its "
        "Gaussian cannot be drawn from");
  std::vector<double> mean(n), z(n), values(n);
  for (std::size_t k = 0; k < n; ++k)
    mean[k] =
        parameters[k].logarithmic ? std::log10(parameters[k].estimate) : parameters[k].estimate;
  const long long mostTries = static_cast<long long>(kMostTriesPerDraw) * count;
  long long tries = 0;
  while (static_cast<int>(draws.values.size()) < count) {
    if (++tries > mostTries)
      return Status::Fault(
          "more than " + std::to_string(kMostTriesPerDraw - 1) +
          " in 10 draws of the fit's Gaussian give a parameter on a linear scale a value of "
          "another sign than its estimate; fit it on a log scale, or sample its posterior");
    for (double& deviate : z)
      deviate = NormalQuantile(OpenProbability(random));
    for (std::size_t i = 0; i < n; ++i) {
      double x = mean[i];
      for (std::size_t j = 0; j <= i; ++j)
        x += (*factor)[i][j] * z[j];
      values[i] = parameters[i].logarithmic ? std::pow(10.0, x) : x;
    }
    if (Meaningful(parameters, values))
      draws.values.push_back(values);
    else
      ++draws.redrawn;
  }
  return Status::Ok();
}

}  // namespace

std::optional<Matrix> CholeskyFactor(const Matrix& covariance) {
  const std::size_t n = covariance.size();
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i)
    largest = std::max(largest, std::abs(covariance[i][i]));
  // Pivots within rounding of zero are zero: a fully correlated direction.
  const double rounding = 1e-12 * largest;
  Matrix l(n, std::vector<double>(n, 0.0));
  for (std::size_t j = 0; j < n; ++j) {
    double pivot = covariance[j][j];
    for (std::size_t k = 0; k < j; ++k)
      pivot -= l[j][k] * l[j][k];
    if (pivot < -rounding * 1e3) return std::nullopt;
    if (pivot <= rounding) continue;
    l[j][j] = std::sqrt(pivot);
    for (std::size_t i = j + 1; i < n; ++i) {
      double sum = covariance[i][j];
      for (std::size_t k = 0; k < j; ++k)
        sum -= l[i][k] * l[j][k];
      l[i][j] = sum / l[j][j];
    }
  }
  return l;
}

Status DrawParameters(const FitFolder& fit, int count, std::uint64_t seed, ParameterDraws& draws) {
  ParameterDraws drawn;
  std::mt19937_64 random(seed);
  if (!fit.posterior.empty()) {
    drawn.fromPosterior = true;
    const double rows = static_cast<double>(fit.posterior.size());
    for (int k = 0; k < count; ++k)
      drawn.values.push_back(
          fit.posterior[static_cast<std::size_t>(OpenProbability(random) * rows)]);
  } else if (Status status = DrawFromGaussian(fit, count, random, drawn); !status.ok()) {
    return status;
  }
  draws = std::move(drawn);
  return Status::Ok();
}

}  // namespace corvane
