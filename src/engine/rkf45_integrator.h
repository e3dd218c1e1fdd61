#pragma once

// The classic integrator behind the seam: RKF45 restarted at every
// integration interval of its speed mode, with the status reaction after each
// call and the rule for crawling intervals.

#include <cstdint>
#include <string>

#include "engine/derivative_system.h"
#include "engine/integrator.h"
#include "engine/rkf45.h"
#include "engine/run_control.h"

namespace corvane {

// Integration intervals a run of Np output intervals of dt hours will take.
std::int64_t PlannedIntervals(int Np, double dt, SpeedMode mode);

class Rkf45Integrator final : public Integrator {
 public:
  // `f` must outlive the integrator. `points` and `dt` are the run's output
  // intervals, from which the share of work done is reckoned.
  Rkf45Integrator(const DerivativeSystem& f, SpeedMode mode, int points, double dt);

  void Start(double t0, const double* y0) override;
  // The watch is asked after every accepted step, inside the integrator's calls.
  void Watch(StepWatch* watch) override { state_.watch = watch; }
  // Works on y in place. A floating-point fault, a step size that no longer
  // meets the accuracy and a derivative that throws are failures.
  AdvanceEnd Advance(double dt, double* y) override;
  // Nothing to do: the integrator already works on the caller's state, and the
  // derivative it carries stays as it was.
  void Adjusted(const double*) override {}
  double ShareDone() const override;

  double time() const override { return state_.T; }
  IntegratorCounters counters() const override;
  const std::string& failure() const override { return failure_; }

 private:
  AdvanceEnd AdvanceToTarget(double* y);

  const DerivativeSystem& f_;
  SpeedMode mode_;
  RkfState state_;
  bool toleranceRaised_ = false;
  std::int64_t planned_ = 1;
  std::int64_t done_ = 0;  // integration intervals done
  IntegratorCounters counters_;
  std::string failure_;
};

}  // namespace corvane
