#include "engine/run_loop.h"

#include <algorithm>
#include <cfenv>
#include <vector>

#include "engine/model_derivatives.h"

namespace corvane {
namespace {

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// Calls the integrator until it reaches state.Tout. Statuses 3, 4, 5 and 7 and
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
//
// Returns false on a numeric failure.
bool AdvanceTo(RkfState& state, const DerivativeSystem& f, double* y, bool& toleranceRaised,
               RunResult& result) {
  // Crawling intervals a run may have before it counts as failed.
  constexpr int kMaxCrawls = 100;
  int idleCalls = 0;
  int budgets = 0;
  for (;;) {
    const double before = state.T;
    IntegrateTo(state, f, y);
    ++result.integratorCalls;
    if (std::fetestexcept(kFaults)) return false;
    const int status = state.Iflag;
    ApplyStatusReaction(state, toleranceRaised);
    if (status == 6) return false;  // no step meets the accuracy
    if (status == 2) return true;
    // 8: the target is no further than the current time in floating point.
    if (status == 8) return state.T == state.Tout;
    if (status == 4 && ++budgets >= 2) {
      // Restart from the target: the derivative carried so far may belong to
      // the other side of the jump.
      state.Iflag = 1;
      return ++result.crawls <= kMaxCrawls;
    }
    // Statuses 3, 4 and 7 take no step; they clear on the next call. A call
    // series that keeps making no progress is a failure, never an endless loop.
    idleCalls = state.T == before ? idleCalls + 1 : 0;
    if (idleCalls > 10) return false;
  }
}

}  // namespace

std::int64_t PlannedIntervals(int Np, double dt, SpeedMode mode) {
  std::int64_t total = 0;
  for (int k = 0; k < Np; ++k) {
    const double t = k * dt;
    total += SubIntervals(MaxSubStep(mode, t), dt, t).count;
  }
  return total;
}

RunResult RunSimulation(const model_t& model, y_type& y, SpeedMode mode,
                        const RunCallbacks& callbacks, const std::atomic<bool>& stop) {
  const ModelDerivatives derivatives(model);
  return RunOutputIntervals(derivatives, model.Np, model.dt, y, mode, callbacks, stop);
}

RunResult RunOutputIntervals(const DerivativeSystem& f, int Np, double dt, y_type& y,
                             SpeedMode mode, const RunCallbacks& callbacks,
                             const std::atomic<bool>& stop) {
  RunResult result;
  const int dim = f.size();
  RkfState state;
  state.Start(dim);
  bool toleranceRaised = false;
  if (static_cast<int>(y.size()) < dim) y.resize(dim, 0.0);

  const std::int64_t planned = std::max<std::int64_t>(PlannedIntervals(Np, dt, mode), 1);
  std::int64_t done = 0;

  std::feclearexcept(FE_ALL_EXCEPT);
  if (callbacks.writeRows) callbacks.writeRows(state.T, y);

  for (int k = 1; k <= Np && !stop.load(std::memory_order_relaxed); ++k) {
    const SubIntervalPlan plan = SubIntervals(MaxSubStep(mode, state.T), dt, state.T);
    // Faults raised outside the integrator (by the row writers) are not the run's.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (std::int64_t i = 0; i < plan.count; ++i) {
      state.Tout = state.T + plan.length;
      if (!AdvanceTo(state, f, y.data(), toleranceRaised, result)) {
        result.end = RunEnd::kNumericFailure;
        result.status = Status::Fault(kNumericDifficulties);
        result.evaluations = state.evaluations;
        return result;
      }
      state.T = state.Tout;
    }
    done += plan.count;

    // Concentrations cannot be negative; NaN is caught above as an invalid operation.
    for (int i = 0; i < dim; ++i)
      if (!(y[i] >= 0)) y[i] = 0;

    if (callbacks.writeRows) callbacks.writeRows(state.T, y);
    result.points = k;
    result.t = state.T;
    if (callbacks.progress)
      callbacks.progress({k, Np, state.T,
                          std::min(1.0, static_cast<double>(done) / static_cast<double>(planned))});
  }

  result.evaluations = state.evaluations;
  if (result.points < Np) result.end = RunEnd::kStopped;
  return result;
}

}  // namespace corvane
