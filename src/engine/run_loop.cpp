/*
 * Advances a model one output interval at a time, writing a row at time 0 and after each interval.
 * A StepWatch tied to the stop flag and the progress callback is lent to the integrator for the
 * length of the call, so stops and progress reports also happen between steps. A stop inside an
 * interval restores the last row's state, and a failed interval ends the run as a numeric failure.
 */
#include "engine/run_loop.h"

#include <algorithm>
#include <cfenv>
#include <memory>

#include "engine/make_integrator.h"
#include "engine/model_derivatives.h"

namespace corvane {
namespace {

void CopyCounters(const Integrator& integrator, RunResult& result) {
  const IntegratorCounters c = integrator.counters();
  result.integratorCalls = c.integratorCalls;
  result.crawls = c.crawls;
  result.evaluations = c.evaluations;
  result.steps = c.steps;
  result.jacobianEvaluations = c.jacobianEvaluations;
}

}  // namespace

RunResult RunSimulation(const model_t& model, y_type& y, const SolverChoice& solver,
                        const RunCallbacks& callbacks, const std::atomic<bool>& stop) {
  // Declared before the integrator, so it is destroyed after it.
  const ModelDerivatives derivatives(model);
  const std::unique_ptr<Integrator> integrator = MakeIntegrator(solver, derivatives, model, y);
  return RunOutputIntervals(*integrator, model.Np, model.dt, y, callbacks, stop);
}

RunResult RunOutputIntervals(Integrator& integrator, int Np, double dt, y_type& y,
                             const RunCallbacks& callbacks, const std::atomic<bool>& stop) {
  RunResult result;
  StepWatch::Report report;
  if (callbacks.progress)
    report = [&](double t) {
      callbacks.progress({result.points, Np, result.t, t, integrator.ShareDone()});
    };
  StepWatch watch(stop, std::move(report), callbacks.reportPeriod);
  integrator.Watch(&watch);
  // The watch lives only as long as this call: the integrator forgets it
  // however the run ends.
  struct Unwatch {
    Integrator& integrator;
    ~Unwatch() { integrator.Watch(nullptr); }
  } unwatch{integrator};
  integrator.Start(0, y.data());
  // The state of the last row, handed back when a stop cuts an interval short.
  y_type lastRow = y;

  std::feclearexcept(FE_ALL_EXCEPT);
  if (callbacks.writeRows) callbacks.writeRows(integrator.time(), y);

  // Besides the stop flag, a stop the watch asked for ends the loop, even after an interval that
  // reached its end.
  for (int k = 1; k <= Np && !stop.load(std::memory_order_relaxed) && !watch.saidStop(); ++k) {
    const AdvanceEnd end = integrator.Advance(dt, y.data());
    if (end == AdvanceEnd::kFailed) {
      result.end = RunEnd::kNumericFailure;
      result.status = Status::Fault(kNumericDifficulties);
      result.failure = integrator.failure();
      break;
    }
    if (end == AdvanceEnd::kStopped) {
      std::copy(lastRow.begin(), lastRow.end(), y.begin());
      result.reached = watch.stoppedAt();
      break;
    }

    // Concentrations cannot be negative; NaN is caught above as an invalid operation.
    bool adjusted = false;
    for (double& value : y)
      if (!(value >= 0)) {
        value = 0;
        adjusted = true;
      }
    if (adjusted) integrator.Adjusted(y.data());

    const double t = integrator.time();
    if (callbacks.writeRows) callbacks.writeRows(t, y);
    std::copy(y.begin(), y.end(), lastRow.begin());
    result.points = k;
    result.t = t;
    result.reached = t;
    if (callbacks.progress) callbacks.progress({k, Np, t, t, integrator.ShareDone()});
  }

  watch.RethrowReportFailure();
  CopyCounters(integrator, result);
  // A loop that ended early without a failure, through the stop flag or the watch, counts as
  // stopped.
  if (result.end == RunEnd::kCompleted && result.points < Np) result.end = RunEnd::kStopped;
  return result;
}

}  // namespace corvane
