/*
 * Turns the Jacobian and residuals at a least-squares solution into standard errors, correlations
 * and a condition number, and turns those into plain warnings. SummariseCovariance scales each
 * Jacobian column to unit length, takes a GSL singular value decomposition, and rebuilds the
 * covariance from the singular values and right singular vectors. IdentifiabilityWarnings reads
 * only the condition number and the correlations that SummariseCovariance left. A summary that
 * cannot be computed keeps infinite errors, NaN correlations and an infinite condition number, and
 * the warning test counts these as near singular.
 */
#include "fit/fit_statistics.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/number_format.h"

namespace corvane {

double StudentTQuantile(double p, int dof) {
  return gsl_cdf_tdist_Pinv(p, dof);
}

CovarianceSummary SummariseCovariance(const std::vector<double>& jacobian,
                                      const std::vector<double>& residuals, int parameters,
                                      bool withSd) {
  const int m = static_cast<int>(residuals.size());
  const int p = parameters;
  CovarianceSummary summary;
  // Zero or negative when there are no more residuals than parameters.
  summary.degreesOfFreedom = m - p;
  double sumOfSquares = 0;
  for (double r : residuals)
    sumOfSquares += r * r;
  // With measured deviations the covariance keeps a factor of 1; otherwise the factor is s^2 = RSS
  // / (m - p), e.g. an RSS of 8 over 10 residuals and 2 parameters gives 1. A non-positive count
  // also falls back to 1, so there is no division by zero and no negative variance.
  summary.residualVariance =
      withSd || summary.degreesOfFreedom <= 0 ? 1.0 : sumOfSquares / summary.degreesOfFreedom;

  // Columns scaled to unit length, so that the condition number does not
  // depend on the parameters' units; then J D = U S V^T.
  const double inf = std::numeric_limits<double>::infinity();
  // These defaults are what the caller receives on every path that does not reach a successful
  // decomposition.
  summary.standardErrors.assign(p, inf);
  summary.correlation.assign(p, std::vector<double>(p, std::nan("")));
  summary.conditionNumber = inf;
  std::vector<double> scale(p, 0);
  for (int k = 0; k < p; ++k) {
    double norm = 0;
    for (int i = 0; i < m; ++i)
      norm += jacobian[i * p + k] * jacobian[i * p + k];
    // A column of zeros belongs to a parameter that moves no residual; its scale of 0 triggers the
    // early return below.
    scale[k] = norm > 0 ? 1 / std::sqrt(norm) : 0;
  }
  // Fewer residuals than parameters, or a parameter with no effect, makes the matrix rank
  // deficient, so the summary keeps its infinite defaults.
  if (m < p || std::find(scale.begin(), scale.end(), 0.0) != scale.end()) return summary;
  gsl_set_error_handler_off();  // a failed decomposition comes back as a code
  gsl_matrix* a = gsl_matrix_alloc(m, p);
  gsl_matrix* v = gsl_matrix_alloc(p, p);
  gsl_vector* sigma = gsl_vector_alloc(p);
  gsl_vector* work = gsl_vector_alloc(p);
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < p; ++k)
      gsl_matrix_set(a, i, k, jacobian[i * p + k] * scale[k]);
  // On return a holds U, v holds V and sigma holds the singular values in decreasing order, so
  // index 0 is the largest and p - 1 the smallest.
  const bool decomposed = gsl_linalg_SV_decomp(a, v, sigma, work) == GSL_SUCCESS;
  const double largest = gsl_vector_get(sigma, 0), smallest = gsl_vector_get(sigma, p - 1);
  if (decomposed && smallest > 0) {
    // For example, singular values of 2 and 1e-8 give 2e8, which is above the warning limit.
    summary.conditionNumber = largest / smallest;
    // Covariance = s^2 D V S^-2 V^T D.
    std::vector<std::vector<double>> covariance(p, std::vector<double>(p, 0));
    for (int i = 0; i < p; ++i)
      for (int j = 0; j < p; ++j) {
        double sum = 0;
        for (int k = 0; k < p; ++k) {
          const double s = gsl_vector_get(sigma, k);
          // Summing V_ik V_jk / s_k^2 over k gives (V S^-2 V^T)_ij, the inverse of (JD)^T (JD).
          sum += gsl_matrix_get(v, i, k) * gsl_matrix_get(v, j, k) / (s * s);
        }
        // The two scale factors undo the column scaling, which gives the covariance of the
        // unscaled parameters.
        covariance[i][j] = summary.residualVariance * scale[i] * scale[j] * sum;
      }
    for (int i = 0; i < p; ++i)
      summary.standardErrors[i] = std::sqrt(covariance[i][i]);
    for (int i = 0; i < p; ++i)
      for (int j = 0; j < p; ++j)
        summary.correlation[i][j] =
            covariance[i][j] / (summary.standardErrors[i] * summary.standardErrors[j]);
  }
  // Freed on both the success and the singular path; only the early return allocates nothing.
  gsl_vector_free(work);
  gsl_vector_free(sigma);
  gsl_matrix_free(v);
  gsl_matrix_free(a);
  return summary;
}

std::vector<std::string> IdentifiabilityWarnings(const CovarianceSummary& summary,
                                                 const std::vector<std::string>& names) {
  std::vector<std::string> warnings;
  // Written as a negated <= so that an infinite or NaN condition number from a failed summary also
  // warns.
  if (!(summary.conditionNumber <= kLargestConditionNumber))
    warnings.push_back(
        "The covariance is near singular (condition number " +
        FormatGeneral(summary.conditionNumber, 2, 2) +
        "): these data cannot fix every parameter, and the standard errors and intervals are "
        "not to be trusted.");
  const int p = static_cast<int>(names.size());
  // Only the upper triangle is checked, so each pair warns once.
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
