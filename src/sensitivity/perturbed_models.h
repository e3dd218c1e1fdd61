#pragma once

// A model compiled at each parameter's value moved a small step up and down,
// all else the same: the neighbours whose derivatives give the sensitivity
// equations their df/dp. Each neighbour keeps the layers' slicing of the
// model at the parameters' own values, so that a parameter that would change
// the slicing (a diffusion coefficient across the rule that grades the
// slices, say) is differentiated on the grid the run uses.

#include <string>
#include <vector>

#include "common/status.h"
#include "compiler/model_records.h"
#include "document/model_document.h"
#include "study/input_cells.h"

namespace corvane {

struct ParameterNeighbours {
  CompiledModel above;
  CompiledModel below;  // the model itself where no step down is valid
  double aboveValue = 0;
  double belowValue = 0;
  double value = 0;
};

// The relative step of the difference in a parameter. Larger than the cube
// root of the unit roundoff, which would balance truncation and rounding:
// the truncation error is smooth and small (most of the model is linear in
// its parameters or nearly so), while rounding noise in the sensitivity
// equations would make the solver's error control take ever smaller steps.
inline constexpr double kCentralStep = 1e-4;

// For each input (its cells in `document`, its title in `titles`), the
// neighbours of `base`, the compile of `document`. Where the model refuses
// the step down (a coefficient at 0 that must not be negative) the difference
// is taken forward only, and backward only where it refuses the step up. A fault names the input:
// one whose neighbours the model refuses, or whose change alters the state's layout or the times at
// which the model switches (a removal or release time: no derivative exists across the jump).
Status NeighbourModels(const ModelDocument& document, const CompiledModel& base,
                       const std::vector<FoundInput>& inputs,
                       const std::vector<std::string>& titles,
                       std::vector<ParameterNeighbours>& neighbours);

// The number the input's (first) cell holds.
double InputValue(const ModelDocument& document, const FoundInput& input);

}  // namespace corvane
