/*
 * Evaluates, checks and describes a parameter's prior. LogPrior works on the search-scale value x:
 * it maps x back to the value with range.FromScale and adds the change-of-variable term on a log
 * scale, so a prior stated on the value is a density over x. CheckPrior keeps LogPrior's divisions
 * and logarithms finite.
 */
#include "fit/prior.h"

#include <cmath>
#include <limits>

#include "common/number_format.h"

namespace corvane {

double LogPrior(const Prior& prior, const ScaledRange& range, double x) {
  // Written as a negated in-range test, so a NaN x also gives -infinity.
  if (!(x >= range.low() && x <= range.high())) return -std::numeric_limits<double>::infinity();
  const double value = range.FromScale(x);
  // d value / dx is value ln 10 on a log scale: the density of x gains ln(value).
  const double jacobian = range.logarithmic() ? std::log(value) : 0;
  switch (prior.kind) {
    case PriorKind::kUniform:
      return 0;
    case PriorKind::kNormal: {
      const double z = (value - prior.centre) / prior.spread;
      return -0.5 * z * z + jacobian;
    }
    case PriorKind::kLogNormal: {
      // Normal in ln(value); its density in the value carries 1 / value.
      const double z = (std::log(value) - std::log(prior.centre)) / std::log(prior.spread);
      return -0.5 * z * z - std::log(value) + jacobian;
    }
  }
  // Reached only for a kind outside the enumeration.
  return 0;
}

Status CheckPrior(const Prior& prior, const ScaledRange& range) {
  if (prior.kind == PriorKind::kUniform) return Status::Ok();
  const bool normal = prior.kind == PriorKind::kNormal;
  const char* centre = normal ? "\"mean\"" : "\"median\"";
  // Also rejects a NaN centre, since both comparisons are false.
  if (!(prior.centre >= range.min && prior.centre <= range.max))
    return Status::Fault(std::string("the prior's ") + centre +
                         " lies outside the parameter's \"min\" .. \"max\"");
  if (normal && !(prior.spread > 0)) return Status::Fault("the prior's \"sd\" must be above zero");
  if (!normal && !(prior.spread > 1))
    return Status::Fault("the prior's \"gsd\" (a geometric standard deviation) must be above 1");
  // Needed so every value inside the bounds, and the centre, has a logarithm.
  if (!normal && !(range.min > 0))
    return Status::Fault("a log-normal prior needs a \"min\" above zero");
  return Status::Ok();
}

std::string PriorText(const Prior& prior) {
  const auto number = [](double v) { return FormatGeneral(v, 4, 2); };
  switch (prior.kind) {
    case PriorKind::kUniform:
      return "uniform";
    case PriorKind::kNormal:
      return "normal (mean " + number(prior.centre) + ", sd " + number(prior.spread) + ")";
    case PriorKind::kLogNormal:
      return "log-normal (median " + number(prior.centre) + ", gsd " + number(prior.spread) + ")";
  }
  return "";
}

}  // namespace corvane
