#pragma once

#include "compiler/model_records.h"

namespace corvane {

inline constexpr double kSurfaceSlice = 1e-6;      // m, the slice at a transfer face
inline constexpr double kRefineThickness = 0.002;  // m
inline constexpr double kRefineDiffusion = 1e-9;   // m2/h

// The slicing mode of a layer from its kind, exposure, thickness and diffusion
// coefficient: 12/32 thin slice on top, 13/33 at the bottom, 14/34 at both
// faces; the 3x modes grow the inner slices geometrically.
int ChooseSliceMode(const ss_type& layer);

// Sets the slice thicknesses dLL[0 .. nLL-1] of the layer for its SliceMode;
// they add up to L0.
void Slice(ss_type& layer);

// Slices the layer in the mode of `pattern`, the same layer of another compile
// of the model: the grid stays the one a run uses, even where a changed
// diffusion coefficient or thickness would choose another mode.
void SliceAs(const ss_type& pattern, ss_type& layer);

}  // namespace corvane
