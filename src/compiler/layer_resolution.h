#pragma once

// How finely the diffusional layers are cut for a run. The model's own slicing
// (ten slices per layer) is the default; a finer grid cuts each of those ten
// slices into equal sub-slices and solves the same equations on it; the
// converged resolution doubles the sub-slices (grading those behind each thin
// face slice to start as thin as it) until the room's outputs settle.

#include <string>

#include "compiler/model_records.h"

namespace corvane {

enum class LayerResolutionKind { kModel, kSlices, kConverged };

struct LayerResolution {
  LayerResolutionKind kind = LayerResolutionKind::kModel;
  int slices = kSlicesPerLayer;  // per layer, for kSlices: a multiple of ten
  double tolerance = 1e-4;       // for kConverged: the largest relative change accepted

  // The model's own slicing.
  bool isModel() const { return kind == LayerResolutionKind::kModel; }
  bool operator==(const LayerResolution&) const = default;
};

// The finest grid: 1,280 slices per layer (each of the ten cut into 128).
// A room's state grows by 1,270 variables per layer, and finding the stiff
// solver's Jacobian pattern costs time in proportion to the square of the
// variables: 20 layers at the cap are about 25,000 variables, some tens of MB
// and tens of seconds of set-up; beyond it runs stop being practical.
inline constexpr int kMaxSlicesPerLayer = 1280;

// "the model's own (10 slices per layer)", "40 slices per layer", "converged
// (tolerance 0.0001)".
std::string LayerResolutionText(const LayerResolution& resolution);

}  // namespace corvane
