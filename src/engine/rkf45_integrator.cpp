#include "engine/rkf45_integrator.h"

#include <algorithm>
#include <cfenv>

#include "engine/exception_failure.h"

namespace corvane {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

}  // namespace

std::int64_t PlannedIntervals(int Np, double dt, SpeedMode mode) {
  std::int64_t total = 0;
  for (int k = 0; k < Np; ++k) {
    const double t = k * dt;
    total += SubIntervals(MaxSubStep(mode, t), dt, t).count;
  }
  return total;
}

Rkf45Integrator::Rkf45Integrator(const DerivativeSystem& f, SpeedMode mode, int points, double dt)
    : f_(f), mode_(mode), planned_(std::max<std::int64_t>(PlannedIntervals(points, dt, mode), 1)) {}

void Rkf45Integrator::Start(double t0, const double*) {
  state_.Start(f_.size());
  state_.T = t0;
  toleranceRaised_ = false;
  done_ = 0;
  counters_ = {};
  failure_.clear();
}

AdvanceEnd Rkf45Integrator::Advance(double dt, double* y) {
  const SubIntervalPlan plan = SubIntervals(MaxSubStep(mode_, state_.T), dt, state_.T);
  // Faults raised outside the integrator (by the row writers) are not the run's.
  std::feclearexcept(FE_ALL_EXCEPT);
  try {
    for (std::int64_t i = 0; i < plan.count; ++i) {
      state_.Tout = state_.T + plan.length;
      const AdvanceEnd end = AdvanceToTarget(y);
      // A stop seen after the step that reaches the interval's end keeps the
      // interval, as if the target had been reached (status 2): its row is
      // written and the run ends after it.
      const bool stoppedAtEnd =
          end == AdvanceEnd::kStopped && i + 1 == plan.count && state_.T == state_.Tout;
      if (stoppedAtEnd) state_.Iflag = 2;
      if (end != AdvanceEnd::kReached && !stoppedAtEnd) return end;
      state_.T = state_.Tout;
      ++done_;
    }
  } catch (...) {
    failure_ = ExceptionFailure(kDerivativeFailed, std::current_exception());
    return AdvanceEnd::kFailed;
  }
  return AdvanceEnd::kReached;
}

// Calls the integrator until it reaches state.Tout, or until the watch asks
// it to stop after a step (status 9). Statuses 3, 4, 5 and 7 and
// a single step in one-step mode leave the integration short of the target;
// they are answered by the status reaction and the call is repeated, so no
// stretch of time is skipped.
//
// One exception: an interval that uses up a second budget of 50000 evaluations
// is crawling. This happens where the derivative jumps in time (a pulse
// release, a shut-off, an encapsulation) within a rounding error of a step's
// end: no step can pass the jump. Such an interval ends at its target, as the
// integrator's callers have always done after status 4, and the integrator
// starts afresh from there.
AdvanceEnd Rkf45Integrator::AdvanceToTarget(double* y) {
  // Crawling intervals a run may have before it counts as failed.
  constexpr int kMaxCrawls = 100;
  int idleCalls = 0;
  int budgets = 0;
  for (;;) {
    const double before = state_.T;
    IntegrateTo(state_, f_, y);
    ++counters_.integratorCalls;
    if (std::fetestexcept(kFaults)) {
      failure_ = "floating-point fault (overflow, division by zero or invalid operation)";
      return AdvanceEnd::kFailed;
    }
    const int status = state_.Iflag;
    if (status == 9) return AdvanceEnd::kStopped;
    ApplyStatusReaction(state_, toleranceRaised_);
    if (status == 6) {
      failure_ = "the step size fell to its minimum: no step meets the accuracy";
      return AdvanceEnd::kFailed;
    }
    if (status == 2) return AdvanceEnd::kReached;
    // 8: the target is no further than the current time in floating point.
    if (status == 8) {
      if (state_.T == state_.Tout) return AdvanceEnd::kReached;
      failure_ = "invalid integrator input";
      return AdvanceEnd::kFailed;
    }
    if (status == 4 && ++budgets >= 2) {
      // Restart from the target: the derivative carried so far may belong to
      // the other side of the jump.
      state_.Iflag = 1;
      if (++counters_.crawls <= kMaxCrawls) return AdvanceEnd::kReached;
      failure_ = "too many integration intervals crawled to their end";
      return AdvanceEnd::kFailed;
    }
    // Statuses 3, 4 and 7 take no step; they clear on the next call. A call
    // series that keeps making no progress is a failure, never an endless loop.
    idleCalls = state_.T == before ? idleCalls + 1 : 0;
    if (idleCalls > 10) {
      failure_ = "the integrator makes no progress";
      return AdvanceEnd::kFailed;
    }
  }
}

double Rkf45Integrator::ShareDone() const {
  return std::min(1.0, static_cast<double>(done_) / static_cast<double>(planned_));
}

IntegratorCounters Rkf45Integrator::counters() const {
  IntegratorCounters c = counters_;
  c.evaluations = state_.evaluations;
  return c;
}

}  // namespace corvane
