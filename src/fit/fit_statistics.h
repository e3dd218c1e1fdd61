#pragma once

// What a fit's solution says about its parameters: the covariance from the
// Jacobian at the solution (scaled by the residual variance when the data
// give no standard deviations), standard errors, 95 % intervals from
// Student's t, correlations, and a warning when the data cannot tell the
// parameters apart.

#include <string>
#include <vector>

namespace corvane {

struct CovarianceSummary {
  std::vector<double> standardErrors;            // in the search scale
  std::vector<std::vector<double>> correlation;  // in the search scale
  double conditionNumber = 0;   // of the Jacobian, its columns scaled to unit length
  double residualVariance = 1;  // the factor the covariance was scaled by
  int degreesOfFreedom = 0;
};

// `jacobian` row-major, residuals by parameters, of the weighted residuals
// `residuals`; `withSd`: the residuals are divided by measured standard
// deviations, so the covariance is not rescaled.
CovarianceSummary SummariseCovariance(const std::vector<double>& jacobian,
                                      const std::vector<double>& residuals, int parameters,
                                      bool withSd);

// The quantile of Student's t distribution with `dof` degrees of freedom at
// probability p (0 < p < 1).
double StudentTQuantile(double p, int dof);

// The condition number beyond which, and the correlation beyond which, the
// parameters count as not identifiable from the data.
inline constexpr double kLargestConditionNumber = 1e7;
inline constexpr double kLargestCorrelation = 0.99;

// Plain warnings about identifiability, naming the parameters.
std::vector<std::string> IdentifiabilityWarnings(const CovarianceSummary& summary,
                                                 const std::vector<std::string>& names);

}  // namespace corvane
