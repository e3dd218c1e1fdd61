#include "gui/plot_axis_rule.h"

#include <algorithm>
#include <map>
#include <utility>

namespace corvane {
namespace {

// The smallest peak on the axis of a curve with `peak`, among a unit's
// `ascending` peaks (0 when the unit has none).
double AxisStart(const std::vector<double>& ascending, double peak) {
  double start = ascending.empty() ? 0 : ascending.front();
  for (double next : ascending) {
    if (next > peak) break;
    if (next > start * kSharedAxisSpread) start = next;
  }
  return start;
}

}  // namespace

std::vector<int> AxisOfEachCurve(const std::vector<CurveExtent>& curves, bool logarithmic) {
  std::map<std::string, std::vector<double>> peaks;  // per unit, ascending
  for (const CurveExtent& curve : curves)
    if (curve.peak > 0 && !logarithmic) peaks[curve.unit].push_back(curve.peak);
  for (auto& [unit, ascending] : peaks)
    std::sort(ascending.begin(), ascending.end());

  std::map<std::pair<std::string, double>, int> axisOfGroup;
  std::vector<int> axes;
  for (const CurveExtent& curve : curves) {
    const auto group = std::make_pair(curve.unit, AxisStart(peaks[curve.unit], curve.peak));
    axes.push_back(
        axisOfGroup.try_emplace(group, static_cast<int>(axisOfGroup.size())).first->second);
  }
  return axes;
}

}  // namespace corvane
