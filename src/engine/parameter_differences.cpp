#include "engine/parameter_differences.h"

#include <algorithm>
#include <cmath>

namespace corvane {

ParameterDifferences::ParameterDifferences(const DerivativeSystem& base,
                                           std::vector<PerturbedSystems> parameters,
                                           std::vector<double> magnitudes)
    : base_(base), parameters_(std::move(parameters)), magnitudes_(std::move(magnitudes)) {}

double ParameterDifferences::parameterScale(int i) const {
  const double value = std::fabs(parameters_[i].value);
  return value > 0 ? value : 1.0;
}

void ParameterDifferences::EvalSensitivity(int i, double t, const double* y, const double* yp,
                                           const double* s, double* out, double* work1,
                                           double* work2) const {
  const int n = base_.size();
  // J s: a difference along s with a step of 1e-4 of each variable's size,
  // which leaves rounding noise far below the solver's tolerances (a step
  // near the roundoff's square root would not). Forward from f(y), which the
  // solver gives, where the model is linear in its state (exact then), and
  // central otherwise.
  double largest = 0;
  for (int j = 0; j < n; ++j)
    largest = std::max(largest, std::fabs(s[j]) / std::max(std::fabs(y[j]), magnitudes_[j]));
  if (largest > 0) {
    const double step = kDirectionalStep / largest;
    for (int j = 0; j < n; ++j)
      work1[j] = y[j] + step * s[j];
    base_.EvalDerivatives(t, work1, out);
    if (base_.linearInState()) {
      for (int j = 0; j < n; ++j)
        out[j] = (out[j] - yp[j]) / step;
    } else {
      for (int j = 0; j < n; ++j)
        work1[j] = y[j] - step * s[j];
      base_.EvalDerivatives(t, work1, work2);
      for (int j = 0; j < n; ++j)
        out[j] = (out[j] - work2[j]) / (2 * step);
    }
  } else {
    std::fill(out, out + n, 0.0);
  }
  // df/dp: the central difference of the two compiled neighbours.
  const PerturbedSystems& p = parameters_[i];
  p.above->EvalDerivatives(t, y, work1);
  p.below->EvalDerivatives(t, y, work2);
  const double width = p.aboveValue - p.belowValue;
  for (int j = 0; j < n; ++j)
    out[j] += (work1[j] - work2[j]) / width;
}

}  // namespace corvane
