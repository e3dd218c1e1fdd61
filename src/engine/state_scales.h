#pragma once

// Typical magnitudes of the state variables, from which the stiff solver's
// absolute tolerances are scaled: a variable of a material that holds a
// million times the air concentration is judged on its own scale.

#include <vector>

#include "compiler/model_records.h"

namespace corvane {

// For each state variable: its initial value, or what it holds in equilibrium
// with a typical air concentration, whichever is larger. The typical air
// concentration is the largest of the initial air concentration, the air
// concentration in equilibrium with any initial content, and the steady
// concentration of any empirical source; 1 ug/m3 when all of them are 0.
std::vector<double> StateScales(const model_t& model, const y_type& y0);

}  // namespace corvane
