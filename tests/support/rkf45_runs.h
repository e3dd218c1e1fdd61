#pragma once

// Runs with RKF45 at one of its speeds, for tests, benchmarks and the run
// fuzzer: the program itself chooses its solver with a SolverChoice.

#include <atomic>

#include "engine/derivative_system.h"
#include "engine/rkf45_integrator.h"
#include "engine/run_loop.h"

namespace corvane {

// The model from its compiled initial state, as RunSimulation with RKF45 at `mode`.
inline RunResult RunSimulation(const model_t& model, y_type& y, SpeedMode mode,
                               const RunCallbacks& callbacks, const std::atomic<bool>& stop) {
  return RunSimulation(model, y, SolverChoice{Solver::kRkf45, mode}, callbacks, stop);
}

// Any system of equations: Np output intervals of dt hours with RKF45 at
// `mode` (y grows to the system's size with zeros).
inline RunResult RunOutputIntervals(const DerivativeSystem& f, int Np, double dt, y_type& y,
                                    SpeedMode mode, const RunCallbacks& callbacks,
                                    const std::atomic<bool>& stop) {
  if (static_cast<int>(y.size()) < f.size()) y.resize(f.size(), 0.0);
  Rkf45Integrator integrator(f, mode, Np, dt);
  return RunOutputIntervals(integrator, Np, dt, y, callbacks, stop);
}

}  // namespace corvane
