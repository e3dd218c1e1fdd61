#include "study/scaled_range.h"

#include <cmath>

namespace corvane {

double ScaledRange::ToScale(double value) const {
  return logarithmic() ? std::log10(value) : value;
}

double ScaledRange::FromScale(double x) const {
  return logarithmic() ? std::pow(10.0, x) : x;
}

Status CheckRange(const ScaledRange& range) {
  if (!(range.min < range.max)) return Status::Fault("\"min\" must be smaller than \"max\"");
  if (range.logarithmic() && range.min <= 0)
    return Status::Fault("on a logarithmic scale \"min\" must be greater than zero");
  return Status::Ok();
}

std::string ScaleText(Scale scale) {
  return scale == Scale::kLog ? "log" : "linear";
}

}  // namespace corvane
