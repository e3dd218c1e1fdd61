#pragma once

// Which value axis each plotted curve is drawn against.
//
// Curves in different units never share an axis: each unit has its own. On a
// linear scale a curve whose values stay below a hundredth of another's lies
// flat along the foot of a shared axis (under five pixels of a plot 500
// pixels high), so a unit's curves are grouped by their peaks: from the
// smallest up, an axis takes the curves whose peaks are at most 100 times the
// smallest peak on it, and the next larger curve starts a new axis. On a
// logarithmic scale one axis shows every magnitude, so only units split the
// curves.

#include <string>
#include <vector>

namespace corvane {

// Curves whose peaks lie at most this factor apart may share an axis on a linear scale.
constexpr double kSharedAxisSpread = 100;

struct CurveExtent {
  std::string unit;
  double peak = 0;  // the largest magnitude of its plotted values; 0 when none or all zero
};

// The axis of each curve: axes are numbered 0, 1, ... in the order in which
// the curves first use them, so the first curve's axis is 0. A curve without
// a peak goes with the smallest values of its unit.
std::vector<int> AxisOfEachCurve(const std::vector<CurveExtent>& curves, bool logarithmic);

}  // namespace corvane
