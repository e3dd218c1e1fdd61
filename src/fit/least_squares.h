#pragma once

// Bounded nonlinear least squares: the GSL's trust-region Levenberg-Marquardt
// on residuals and a Jacobian that the caller computes. Each variable is
// searched through x = low + (high - low) (1 + sin z) / 2, so that every step
// stays inside its bounds without sticking to them.

#include <atomic>
#include <functional>
#include <vector>

namespace corvane {

struct LeastSquaresProblem {
  int residualCount = 0;
  std::vector<double> low, high;  // the bounds of each variable
  // The residuals at x, and when `jacobian` is not null the Jacobian
  // (row-major, residuals by variables); false when x cannot be evaluated.
  std::function<bool(const std::vector<double>& x, std::vector<double>& residuals,
                     std::vector<double>* jacobian)>
      evaluate;
  // After each iteration: its number and the sum of squared residuals.
  std::function<void(int iteration, double sumOfSquares)> iterated;
};

struct LeastSquaresOutcome {
  std::vector<double> x;
  double sumOfSquares = 0;
  int iterations = 0;
  bool usable = false;  // false when not even the start could be evaluated
};

// Minimises the sum of squared residuals from `start` (inside the bounds).
// `stop` ends the search after the iteration at hand, with the best point so
// far.
LeastSquaresOutcome MinimiseSumOfSquares(const LeastSquaresProblem& problem,
                                         const std::vector<double>& start,
                                         const std::atomic<bool>& stop);

}  // namespace corvane
