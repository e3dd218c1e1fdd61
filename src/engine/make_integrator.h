#pragma once

// Chooses and sets up the integrator of a run.

#include <memory>

#include "compiler/model_records.h"
#include "engine/bdf_integrator.h"
#include "engine/derivative_system.h"
#include "engine/integrator.h"
#include "engine/run_loop.h"

namespace corvane {

// The stiff solver's settings for a run of `model` from y0 at the chosen
// relative tolerance: absolute tolerances scaled from the state's typical
// magnitudes.
BdfSettings StiffSettings(double relativeTolerance, const model_t& model, const y_type& y0);

// The integrator for a run of `model` from y0 over `f` (which must outlive it):
// RKF45 at the chosen speed, or the BDF solver with its tolerances.
std::unique_ptr<Integrator> MakeIntegrator(const SolverChoice& choice, const DerivativeSystem& f,
                                           const model_t& model, const y_type& y0);

}  // namespace corvane
