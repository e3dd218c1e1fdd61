/*
 * Renders a layer resolution as display text, giving its slice count or its convergence tolerance.
 */
#include "compiler/layer_resolution.h"

#include <charconv>

namespace corvane {

std::string LayerResolutionText(const LayerResolution& resolution) {
  switch (resolution.kind) {
    case LayerResolutionKind::kModel:
      return "the model's own (10 slices per layer)";
    case LayerResolutionKind::kSlices:
      return std::to_string(resolution.slices) + " slices per layer";
    case LayerResolutionKind::kConverged:
      break;
  }
  // As printf's %g writes it, but with the point whatever the locale.
  char tolerance[32];
  // General format at six digits turns 1e-4 into 0.0001; written.ptr marks the end, as to_chars
  // writes no terminator.
  const auto written = std::to_chars(tolerance, tolerance + sizeof tolerance, resolution.tolerance,
                                     std::chars_format::general, 6);
  return "converged (tolerance " + std::string(tolerance, written.ptr) + ")";
}

}  // namespace corvane
