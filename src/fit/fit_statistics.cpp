#include "fit/fit_statistics.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>

#include "common/number_format.h"

namespace corvane {
namespace {

// The continued fraction of the regularised incomplete beta function
// (modified Lentz), converging for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x) {
  const double tiny = 1e-300;
  double c = 1, d = 1 - (a + b) * x / (a + 1);
  d = 1 / (std::abs(d) < tiny ? tiny : d);
  double h = d;
  for (int m = 1; m <= 300; ++m) {
    for (int odd = 0; odd < 2; ++odd) {
      const double numerator = odd == 0
                                   ? m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
                                   : -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
      d = 1 + numerator * d;
      d = 1 / (std::abs(d) < tiny ? tiny : d);
      c = 1 + numerator / c;
      if (std::abs(c) < tiny) c = tiny;
      h *= d * c;
      if (odd == 1 && std::abs(d * c - 1) < 1e-15) return h;
    }
  }
  return h;
}

// I_x(a, b), the regularised incomplete beta function.
double IncompleteBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1) / (a + b + 2)) return front * BetaContinuedFraction(a, b, x) / a;
  return 1 - front * BetaContinuedFraction(b, a, 1 - x) / b;
}

double StudentTCdf(double t, int dof) {
  const double nu = dof;
  const double tail = 0.5 * IncompleteBeta(nu / 2, 0.5, nu / (nu + t * t));
  return t >= 0 ? 1 - tail : tail;
}

}  // namespace

double StudentTQuantile(double p, int dof) {
  if (p == 0.5) return 0;
  if (p < 0.5) return -StudentTQuantile(1 - p, dof);
  double low = 0, high = 1;
  while (StudentTCdf(high, dof) < p)
    high *= 2;
  for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
    const double middle = 0.5 * (low + high);
    (StudentTCdf(middle, dof) < p ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

CovarianceSummary SummariseCovariance(const std::vector<double>& jacobian,
                                      const std::vector<double>& residuals, int parameters,
                                      bool withSd) {
  const int m = static_cast<int>(residuals.size());
  const int p = parameters;
  CovarianceSummary summary;
  summary.degreesOfFreedom = m - p;
  double sumOfSquares = 0;
  for (double r : residuals)
    sumOfSquares += r * r;
  summary.residualVariance =
      withSd || summary.degreesOfFreedom <= 0 ? 1.0 : sumOfSquares / summary.degreesOfFreedom;

  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> J(
      jacobian.data(), m, p);
  // Columns scaled to unit length, so that the condition number does not
  // depend on the parameters' units.
  Eigen::VectorXd scale(p);
  for (int k = 0; k < p; ++k) {
    const double norm = J.col(k).norm();
    scale(k) = norm > 0 ? 1 / norm : 0;
  }
  const Eigen::MatrixXd scaled = J * scale.asDiagonal();
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const double smallest = sigma(p - 1);
  summary.conditionNumber =
      smallest > 0 ? sigma(0) / smallest : std::numeric_limits<double>::infinity();

  const double inf = std::numeric_limits<double>::infinity();
  summary.standardErrors.assign(p, inf);
  summary.correlation.assign(p, std::vector<double>(p, std::nan("")));
  if (!(smallest > 0) || !(scale.array() > 0).all()) return summary;
  // Covariance = s^2 * D V S^-2 V^T D, D the column scaling.
  const Eigen::MatrixXd V = svd.matrixV();
  const Eigen::MatrixXd inner = V * sigma.cwiseInverse().cwiseAbs2().asDiagonal() * V.transpose();
  const Eigen::MatrixXd covariance =
      summary.residualVariance * scale.asDiagonal() * inner * scale.asDiagonal();
  for (int i = 0; i < p; ++i)
    summary.standardErrors[i] = std::sqrt(covariance(i, i));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j)
      summary.correlation[i][j] =
          covariance(i, j) / (summary.standardErrors[i] * summary.standardErrors[j]);
  return summary;
}

std::vector<std::string> IdentifiabilityWarnings(const CovarianceSummary& summary,
                                                 const std::vector<std::string>& names) {
  std::vector<std::string> warnings;
  if (!(summary.conditionNumber <= kLargestConditionNumber))
    warnings.push_back(
        "The covariance is near singular (condition number " +
        FormatGeneral(summary.conditionNumber, 2, 2) +
        "): these data cannot fix every parameter, and the standard errors and intervals are "
        "not to be trusted.");
  const int p = static_cast<int>(names.size());
  for (int i = 0; i < p; ++i)
    for (int j = i + 1; j < p; ++j)
      if (std::abs(summary.correlation[i][j]) > kLargestCorrelation)
        warnings.push_back("\"" + names[i] + "\" and \"" + names[j] + "\" are correlated by " +
                           FormatGeneral(summary.correlation[i][j], 3, 2) +
                           ": the data do not tell them apart; fix one of them or add "
                           "measurements that separate them.");
  return warnings;
}

}  // namespace corvane
