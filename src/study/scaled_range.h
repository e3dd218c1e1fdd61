#pragma once

// The range of an estimated or sampled parameter and the scale a search or a
// sampler works in: the value itself, or its decimal logarithm.

#include <string>

#include "common/status.h"

namespace corvane {

enum class Scale { kLinear, kLog };

struct ScaledRange {
  double min = 0;
  double max = 0;
  Scale scale = Scale::kLinear;

  bool logarithmic() const { return scale == Scale::kLog; }
  // A value in the working scale, and back.
  double ToScale(double value) const;
  double FromScale(double x) const;
  // The bounds in the working scale.
  double low() const { return ToScale(min); }
  double high() const { return ToScale(max); }
};

// min below max, and above zero on a logarithmic scale.
Status CheckRange(const ScaledRange& range);

// "linear" or "log".
std::string ScaleText(Scale scale);

}  // namespace corvane
