#pragma once

// Sensitivity equations from the model itself, without its derivatives
// written out: J s_i as a difference of the derivative along s_i at the same
// time, and df/dp_i as the difference of the model's derivative
// compiled at p_i + h and p_i - h (with every other value the same), both at
// the same state.

#include <vector>

#include "engine/derivative_system.h"
#include "engine/sensitivity_system.h"

namespace corvane {

// The relative size of the directional step along a sensitivity.
inline constexpr double kDirectionalStep = 1e-4;

// A parameter's derivative systems at two values around its own, which must
// have the state of the base system and its switch times.
struct PerturbedSystems {
  const DerivativeSystem* above = nullptr;
  const DerivativeSystem* below = nullptr;
  double aboveValue = 0;
  double belowValue = 0;
  double value = 0;  // the parameter's own value
};

class ParameterDifferences final : public SensitivitySystem {
 public:
  // `base`, and every system of `parameters`, must outlive this object.
  // `magnitudes` holds a typical magnitude of each state variable (none 0):
  // the directional step moves no variable by more than kDirectionalStep
  // relative to its value or magnitude.
  ParameterDifferences(const DerivativeSystem& base, std::vector<PerturbedSystems> parameters,
                       std::vector<double> magnitudes);

  int parameters() const override { return static_cast<int>(parameters_.size()); }
  double parameterScale(int i) const override;
  void EvalSensitivity(int i, double t, const double* y, const double* yp, const double* s,
                       double* out, double* work1, double* work2) const override;

 private:
  const DerivativeSystem& base_;
  std::vector<PerturbedSystems> parameters_;
  std::vector<double> magnitudes_;
};

}  // namespace corvane
