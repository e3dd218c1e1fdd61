#pragma once

// The pieces of a simulation run that decide how it is integrated: the speed
// modes, the integration intervals between restarts of the integrator, the
// reaction to the integrator's status, and the test for likely difficulty.

#include <cstdint>

#include "compiler/model_records.h"
#include "engine/rkf45.h"

namespace corvane {

enum class SpeedMode { kNormal = 0, kSlow = 1, kVerySlow = 2 };

// Largest integration interval (h) at time t in a speed mode.
double MaxSubStep(SpeedMode mode, double t);

struct SubIntervalPlan {
  std::int64_t count = 1;
  double length = 0;
};

// Cuts the output interval dt that starts at t into integration intervals no
// longer than `max` (rounded to the nearest count, ties to even), five times as
// many before 10 h.
SubIntervalPlan SubIntervals(double max, double dt, double t);

// Reacts to the status the integrator returned: status 5 or 7 continues in
// one-step mode; status 8 raises both tolerances tenfold; a raised tolerance is
// lowered again after any other status.
void ApplyStatusReaction(RkfState& state, bool& toleranceRaised);

// True when the model is likely to be hard to integrate at normal speed: a tiny
// strongly ventilated room, or small or fast-diffusing porous particles.
bool NumericalDifficulty(const model_t& model);

}  // namespace corvane
