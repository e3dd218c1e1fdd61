#pragma once

#include <vector>

namespace corvane {

// The seam between a model and an integrator: a system of ordinary differential
// equations y' = f(t, y) of fixed size. The integrator knows nothing else of
// the model.
class DerivativeSystem {
 public:
  virtual ~DerivativeSystem() = default;

  // Number of state variables.
  virtual int size() const = 0;
  // Writes dy/dt at (t, y) into yp[0 .. size() - 1]; y is not changed. Must not
  // allocate: it runs six times per integration step.
  virtual void EvalDerivatives(double t, const double* y, double* yp) const = 0;
  // The times (h) at which the right-hand side jumps, in any order: an
  // integrator that steps across one of them loses its accuracy there.
  virtual std::vector<double> SwitchTimes() const { return {}; }
  // True when f is affine in y (f(t, y) = A(t) y + b(t)): differences along
  // any direction of the state are then exact.
  virtual bool linearInState() const { return false; }
};

}  // namespace corvane
