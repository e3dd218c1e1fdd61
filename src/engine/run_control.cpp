/*
 * Supplies the RKF45 driver's schedule and status handling. MaxSubStep gives the longest
 * integration interval for a speed mode and time, SubIntervals cuts an output interval into equal
 * pieces no longer than that, and ApplyStatusReaction adjusts mode and tolerances after each
 * integrator call.
 */
#include "engine/run_control.h"

#include <cmath>

namespace corvane {

double MaxSubStep(SpeedMode mode, double t) {
  constexpr double kBase = 0.001;
  switch (mode) {
    case SpeedMode::kSlow:
      return kBase / 50;
    case SpeedMode::kVerySlow:
      return kBase / 1000;
    case SpeedMode::kNormal:
    default:
      return t < 5 ? kBase / 5 : kBase;
  }
}

SubIntervalPlan SubIntervals(double max, double dt, double t) {
  SubIntervalPlan plan;
  // nearbyint rounds ties to even in the default rounding mode.
  plan.count = dt > max ? static_cast<std::int64_t>(std::nearbyint(dt / max)) : 1;
  if (plan.count < 1) plan.count = 1;
  // Example: normal mode at t = 2 gives max 0.0002; dt = 0.01 makes 50 pieces, times 5 gives 250,
  // each 0.00004 h long.
  if (t < 10) plan.count *= 5;
  plan.length = dt / static_cast<double>(plan.count);
  return plan;
}

void ApplyStatusReaction(RkfState& state, bool& toleranceRaised) {
  const int status = state.Iflag;
  if (status == 5 || status == 7) state.Iflag = -2;
  if (status == 8) {
    state.AbsErr *= 10;
    state.RelErr *= 10;
    toleranceRaised = true;
  }
  if (status != 8 && toleranceRaised) {
    state.AbsErr /= 10;
    state.RelErr /= 10;
    // Example: one raise takes 1e-7 to 1e-6, the next other status brings it back to 1e-7, and the
    // ratio 1 clears the flag.
    if (state.AbsErr / 1e-7 < 1.5) toleranceRaised = false;
  }
}

bool NumericalDifficulty(const model_t& model) {
  if (model.V0 < 0.001 && model.N0 > 10) return true;
  for (const AirBall_t1& pm : model.APM1)
    if (pm.diameter < 1 || pm.DD > 5e-9) return true;
  for (const AirBall_t3& pm : model.APM3)
    if (pm.diameter0 < 1 || pm.DL > 9e-6) return true;
  for (const ball_t1& dust : model.dust1)
    if (dust.diameter < 1 || dust.DD > 5e-9) return true;
  return false;
}

}  // namespace corvane
