/*
 * Runs GSL's trust-region nonlinear least squares on a bounded problem by searching in unbounded
 * variables z, each mapped into its bounds through a sine. The Residuals and Jacobian callbacks
 * map z to x through Search and call the problem's evaluate; the Jacobian callback then applies
 * the chain rule with dx/dz. MinimiseSumOfSquares starts from the arcsine of the start point. It
 * iterates until convergence, a failed step, the iteration cap or the stop flag, and reports x at
 * the last position. A failed evaluation becomes a huge residual, so the solver rejects that step
 * instead of aborting.
 */
#include "fit/least_squares.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvane {
namespace {

// A residual that rejects any step onto a point whose run failed.
constexpr double kFailedResidual = 1e100;
// The cap on iterations; the outcome then holds the last position reached.
constexpr int kMostIterations = 200;

struct Search {
  const LeastSquaresProblem& problem;

  // A real z maps into [low, high]: z = -pi/2 gives low, z = 0 the midpoint, and z = pi/2 gives
  // high.
  double Value(std::size_t k, double z) const {
    return problem.low[k] + (problem.high[k] - problem.low[k]) * (1 + std::sin(z)) / 2;
  }
  double Slope(std::size_t k, double z) const {
    // This is dx/dz, used by the chain rule in Jacobian; it vanishes where x touches a bound.
    return (problem.high[k] - problem.low[k]) * std::cos(z) / 2;
  }
  double SearchVariable(std::size_t k, double x) const {
    // This is the inverse of Value: share is x's place in the range, from -1 to 1. The clamp keeps
    // asin defined for a start slightly outside, e.g. a point just past high gives pi/2.
    const double share = 2 * (x - problem.low[k]) / (problem.high[k] - problem.low[k]) - 1;
    return std::asin(std::clamp(share, -1.0, 1.0));
  }
  std::vector<double> Values(const gsl_vector* z) const {
    std::vector<double> x(z->size);
    for (std::size_t k = 0; k < z->size; ++k)
      x[k] = Value(k, gsl_vector_get(z, k));
    return x;
  }
};

int Residuals(const gsl_vector* z, void* data, gsl_vector* f) {
  const Search& search = *static_cast<const Search*>(data);
  std::vector<double> r;
  if (!search.problem.evaluate(search.Values(z), r, nullptr)) {
    // Returning success with every residual at 1e100 makes the trial point look far worse than any
    // other, so the trust region rejects the step and shrinks rather than ending the search.
    gsl_vector_set_all(f, kFailedResidual);
    return GSL_SUCCESS;
  }
  for (std::size_t i = 0; i < r.size(); ++i)
    gsl_vector_set(f, i, r[i]);
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* z, void* data, gsl_matrix* J) {
  const Search& search = *static_cast<const Search*>(data);
  std::vector<double> r, jacobian;
  // The error code reaches gsl_multifit_nlinear_iterate, whose failure ends the loop in
  // MinimiseSumOfSquares.
  if (!search.problem.evaluate(search.Values(z), r, &jacobian)) return GSL_EDOM;
  // Here m counts variables; the caller's Jacobian is row-major, residuals by variables, so entry
  // (i, k) sits at i * m + k.
  const std::size_t m = z->size;
  for (std::size_t k = 0; k < m; ++k) {
    const double slope = search.Slope(k, gsl_vector_get(z, k));
    for (std::size_t i = 0; i < r.size(); ++i)
      gsl_matrix_set(J, i, k, jacobian[i * m + k] * slope);
  }
  return GSL_SUCCESS;
}

double SumOfSquares(const gsl_vector* f) {
  double sum = 0;
  for (std::size_t i = 0; i < f->size; ++i)
    sum += gsl_vector_get(f, i) * gsl_vector_get(f, i);
  return sum;
}

struct WorkspaceFree {
  void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
struct VectorFree {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};

}  // namespace

LeastSquaresOutcome MinimiseSumOfSquares(const LeastSquaresProblem& problem,
                                         const std::vector<double>& start,
                                         const std::atomic<bool>& stop) {
  // Failures come back as codes, never as an abort. Set once: searches run
  // on several threads at once.
  static const bool handlerOff = (gsl_set_error_handler_off(), true);
  (void)handlerOff;
  LeastSquaresOutcome outcome;
  outcome.x = start;
  Search search{problem};
  const std::size_t n = problem.residualCount, m = start.size();
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  const std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree> workspace(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, m));
  const std::unique_ptr<gsl_vector, VectorFree> z(gsl_vector_alloc(m));
  for (std::size_t k = 0; k < m; ++k)
    gsl_vector_set(z.get(), k, search.SearchVariable(k, start[k]));
  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.n = n;
  fdf.p = m;
  fdf.params = &search;
  gsl_multifit_nlinear_workspace* w = workspace.get();
  // If the start cannot be evaluated, its residuals are all 1e100; the outcome then returns the
  // start with usable left false and no iterations.
  if (gsl_multifit_nlinear_init(z.get(), &fdf, w) != GSL_SUCCESS ||
      !(SumOfSquares(gsl_multifit_nlinear_residual(w)) < kFailedResidual))
    return outcome;
  for (int iteration = 1; iteration <= kMostIterations && !stop; ++iteration) {
    if (gsl_multifit_nlinear_iterate(w) != GSL_SUCCESS) break;  // no step makes progress
    outcome.iterations = iteration;
    if (problem.iterated)
      problem.iterated(iteration, SumOfSquares(gsl_multifit_nlinear_residual(w)));
    int why = 0;
    // These are the tolerances on step size, gradient and relative change of the sum. Any result
    // but GSL_CONTINUE, whether convergence or an error, ends the search.
    if (gsl_multifit_nlinear_test(1e-10, 1e-14, 1e-12, &why, w) != GSL_CONTINUE) break;
  }
  outcome.x = search.Values(gsl_multifit_nlinear_position(w));
  outcome.sumOfSquares = SumOfSquares(gsl_multifit_nlinear_residual(w));
  // This is false only when the final position still carries the failure marker.
  outcome.usable = outcome.sumOfSquares < kFailedResidual;
  return outcome;
}

}  // namespace corvane
