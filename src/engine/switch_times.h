#pragma once

// The times at which the compiled model's right-hand side jumps.

#include <vector>

#include "compiler/model_records.h"
#include "engine/derivative_system.h"

namespace corvane {

// Starts and ends of the ventilation periods (when the rate varies in time),
// removals of single layers, encapsulations of double layers, shut-offs of the
// empirical sources and the release times of airborne particles, in the
// model's order (h). Unused entries (-1 for a layer never removed, 0 for a
// steady particle source) come along; a switch at or before the start of a run
// is no switch for it.
std::vector<double> SwitchTimes(const model_t& model);

// The switch times of a system that lie after the start of a run at 0:
// ascending, each once.
std::vector<double> SwitchesAfterStart(const DerivativeSystem& f);

}  // namespace corvane
