#pragma once

// What the window's stiff-solver runs (Run fast, Run batch fast) use beyond the
// model file, whose format has no place for them: the layers' grid and the
// solver's relative tolerance. Kept as program settings in the window's ini
// file, under [run].

#include <filesystem>
#include <string>

#include "compiler/layer_resolution.h"
#include "engine/run_loop.h"

namespace corvane {

struct StiffRunSettings {
  LayerResolution layers;
  double relativeTolerance = kBdfRelativeTolerance;
};

// The settings kept in `file`; the defaults for a missing file, or for a
// value that is not one the program accepts.
StiffRunSettings LoadStiffRunSettings(const std::filesystem::path& file);
void SaveStiffRunSettings(const StiffRunSettings& settings, const std::filesystem::path& file);

// The line the Inspect report ends with when the grid is not the model's own.
std::string StiffRunLayersLine(const LayerResolution& layers);

}  // namespace corvane
