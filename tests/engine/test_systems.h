#pragma once

// Small systems of equations and the rows of a run, for the run loop and
// integrator tests.

#include <vector>

#include "engine/derivative_system.h"
#include "engine/run_loop.h"

namespace corvane::test {

struct Row {
  double t;
  y_type y;
};

struct Recorded {
  RunResult result;
  std::vector<Row> rows;
};

// Two compartments that start exchanging at a given time, like an encapsulant
// applied to a loaded board: the exchange starts with a jump of twelve orders
// of magnitude.
class ExchangeFrom : public DerivativeSystem {
 public:
  explicit ExchangeFrom(double start) : start_(start) {}
  int size() const override { return 2; }
  void EvalDerivatives(double t, const double* y, double* yp) const override {
    const double flow = t >= start_ ? 7200 * (y[1] - y[0]) : 0;
    yp[0] = flow;
    yp[1] = -flow;
  }
  std::vector<double> SwitchTimes() const override { return {start_}; }

 private:
  double start_;
};

}  // namespace corvane::test
