/*
 * Keeps the stiff-solver run settings in an ini file through QSettings. Each stored text passes
 * through ReadSolverSettings, the same reading as the command line's, and only a successful
 * reading replaces the default. It also builds the report line that names the layers in use.
 */
#include "gui/stiff_run_settings.h"

#include <QSettings>

#include "common/number_format.h"
#include "gui/qt_text.h"
#include "run/solver_settings.h"

namespace corvane {
namespace {

constexpr const char* kLayersKey = "run/layers";
constexpr const char* kToleranceKey = "run/rtol";

}  // namespace

StiffRunSettings LoadStiffRunSettings(const std::filesystem::path& file) {
  // Each value read as the command line reads it; one the program does not
  // accept keeps its default.
  StiffRunSettings settings;
  const QSettings stored(Q(file), QSettings::IniFormat);
  SolverSettings read;
  // The texts are read for the BDF solver, the one these settings serve.
  read.solver = Solver::kBdf;
  SolverSettingTexts layers, tolerance;
  // A missing key reads as the text "model" and goes through the same check as a stored text.
  layers.layers = S(stored.value(kLayersKey, "model").toString());
  if (ReadSolverSettings(layers, read).ok()) settings.layers = read.layers;
  // Without the key, the tolerance text stays empty and the read decides.
  if (stored.contains(kToleranceKey)) tolerance.rtol = S(stored.value(kToleranceKey).toString());
  if (ReadSolverSettings(tolerance, read).ok()) settings.relativeTolerance = read.relativeTolerance;
  return settings;
}

void SaveStiffRunSettings(const StiffRunSettings& settings, const std::filesystem::path& file) {
  QSettings stored(Q(file), QSettings::IniFormat);
  stored.setValue(kLayersKey, Q(LayersText(settings.layers)));
  stored.setValue(kToleranceKey, Q(ValueText(settings.relativeTolerance)));
}

std::string StiffRunLayersLine(const LayerResolution& layers) {
  return "Run fast and Run batch fast use layers of " + LayerResolutionText(layers) +
         " (Simulate > Layers for the stiff solver); the tables keep the model's own columns.";
}

}  // namespace corvane
