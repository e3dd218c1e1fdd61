#include "gui/stiff_run_settings.h"

#include <QSettings>

#include "gui/qt_text.h"

namespace corvane {
namespace {

constexpr const char* kLayersKey = "run/layers";
constexpr const char* kToleranceKey = "run/rtol";

// The layers as ParseLayerResolution reads them back.
std::string LayersKeyText(const LayerResolution& layers) {
  switch (layers.kind) {
    case LayerResolutionKind::kSlices:
      return std::to_string(layers.slices);
    case LayerResolutionKind::kConverged:
      return "converged";
    case LayerResolutionKind::kSpecified:
      break;
  }
  return "specified";
}

}  // namespace

StiffRunSettings LoadStiffRunSettings(const std::filesystem::path& file) {
  StiffRunSettings settings;
  const QSettings stored(Q(file), QSettings::IniFormat);
  LayerResolution layers;
  if (ParseLayerResolution(S(stored.value(kLayersKey, "specified").toString()), layers).ok())
    settings.layers = layers;
  bool number = false;
  const double tolerance = stored.value(kToleranceKey).toDouble(&number);
  if (number && tolerance > kSmallestRelativeTolerance && tolerance < kLargestRelativeTolerance)
    settings.relativeTolerance = tolerance;
  return settings;
}

void SaveStiffRunSettings(const StiffRunSettings& settings, const std::filesystem::path& file) {
  QSettings stored(Q(file), QSettings::IniFormat);
  stored.setValue(kLayersKey, Q(LayersKeyText(settings.layers)));
  stored.setValue(kToleranceKey, settings.relativeTolerance);
}

std::string StiffRunLayersLine(const LayerResolution& layers) {
  return "Run fast and Run batch fast use layers of " + LayerResolutionText(layers) +
         " (Simulate > Layers for the stiff solver); the tables keep the model's own columns.";
}

}  // namespace corvane
