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
  const ModelDerivatives derivatives(model);
  const std::unique_ptr<Integrator> integrator = MakeIntegrator(solver, derivatives, model, y);
  return RunOutputIntervals(*integrator, model.Np, model.dt, y, callbacks, stop);
}

RunResult RunOutputIntervals(Integrator& integrator, int Np, double dt, y_type& y,
                             const RunCallbacks& callbacks, const std::atomic<bool>& stop) {
  RunResult result;
  integrator.Start(0, y.data());

  std::feclearexcept(FE_ALL_EXCEPT);
  if (callbacks.writeRows) callbacks.writeRows(integrator.time(), y);

  for (int k = 1; k <= Np && !stop.load(std::memory_order_relaxed); ++k) {
    if (!integrator.Advance(dt, y.data())) {
      result.end = RunEnd::kNumericFailure;
      result.status = Status::Fault(kNumericDifficulties);
      result.failure = integrator.failure();
      CopyCounters(integrator, result);
      return result;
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
    result.points = k;
    result.t = t;
    if (callbacks.progress) callbacks.progress({k, Np, t, integrator.ShareDone()});
  }

  CopyCounters(integrator, result);
  if (result.points < Np) result.end = RunEnd::kStopped;
  return result;
}

}  // namespace corvane
