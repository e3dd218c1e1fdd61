/*
 * Builds a run's integrator: RKF45 from the model's step count and interval, or BDF with
 * tolerances derived from the state's scales.
 */
#include "engine/make_integrator.h"

#include "engine/rkf45_integrator.h"
#include "engine/state_scales.h"

namespace corvane {

BdfSettings StiffSettings(double relativeTolerance, const model_t& model, const y_type& y0) {
  BdfSettings settings;
  settings.relativeTolerance = relativeTolerance;
  settings.absoluteTolerances = StateScales(model, y0);
  // Absolute tolerances scale with the relative tolerance: at kBdfRelativeTolerance each is
  // kBdfAbsoluteShare of its state scale, and at half that relative tolerance each is half as
  // large.
  const double share = kBdfAbsoluteShare * (relativeTolerance / kBdfRelativeTolerance);
  for (double& tolerance : settings.absoluteTolerances)
    tolerance *= share;
  settings.duration = model.Np * model.dt;
  return settings;
}

std::unique_ptr<Integrator> MakeIntegrator(const SolverChoice& choice, const DerivativeSystem& f,
                                           const model_t& model, const y_type& y0) {
  if (choice.solver == Solver::kRkf45)
    return std::make_unique<Rkf45Integrator>(f, choice.speed, model.Np, model.dt);
  return std::make_unique<BdfIntegrator>(f, StiffSettings(choice.relativeTolerance, model, y0));
}

}  // namespace corvane
