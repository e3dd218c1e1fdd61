#include "compiler/layer_resolution.h"

#include <charconv>

namespace corvane {

Status ParseLayerResolution(const std::string& text, LayerResolution& resolution) {
  if (text == "specified") {
    resolution = {};
    return Status::Ok();
  }
  if (text == "converged") {
    resolution = {LayerResolutionKind::kConverged};
    return Status::Ok();
  }
  int slices = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, slices);
  const bool number = error == std::errc() && last == end && !text.empty();
  if (!number || slices < kSlicesPerLayer || slices > kMaxSlicesPerLayer ||
      slices % kSlicesPerLayer != 0)
    return Status::Fault("The layer resolution \"" + text +
                         "\" is none of specified, converged or a number of slices per layer (a "
                         "multiple of 10 from 10 to " +
                         std::to_string(kMaxSlicesPerLayer) + ")");
  resolution = {
      slices == kSlicesPerLayer ? LayerResolutionKind::kSpecified : LayerResolutionKind::kSlices,
      slices};
  return Status::Ok();
}

std::string LayerResolutionText(const LayerResolution& resolution) {
  switch (resolution.kind) {
    case LayerResolutionKind::kSpecified:
      return "specified (10 slices per layer)";
    case LayerResolutionKind::kSlices:
      return std::to_string(resolution.slices) + " slices per layer";
    case LayerResolutionKind::kConverged:
      break;
  }
  char tolerance[32];
  std::snprintf(tolerance, sizeof tolerance, "%g", resolution.tolerance);
  return std::string("converged (tolerance ") + tolerance + ")";
}

}  // namespace corvane
