#pragma once

// The forward sensitivity equations of a DerivativeSystem y' = f(t, y, p):
// for each parameter p_i, s_i = dy/dp_i obeys s_i' = J(t, y) s_i + df/dp_i,
// where J is the Jacobian of f in y. An integrator that solves them beside
// the state asks this interface for their right-hand sides.

namespace corvane {

class SensitivitySystem {
 public:
  virtual ~SensitivitySystem() = default;

  // Number of parameters.
  virtual int parameters() const = 0;
  // A typical magnitude of parameter i (its value, or 1 for a value of 0):
  // the sensitivities' absolute tolerances are the state's divided by it.
  virtual double parameterScale(int i) const = 0;
  // Writes s_i' at (t, y), where f(t, y) = yp, into out; work1 and work2 are
  // vectors of the state's size the caller lends. Must not allocate.
  virtual void EvalSensitivity(int i, double t, const double* y, const double* yp, const double* s,
                               double* out, double* work1, double* work2) const = 0;
};

}  // namespace corvane
