#include "sweep/sweep_fields.h"

#include <set>

#include "study/description_fields.h"

namespace corvane::description {
namespace {

struct KindName {
  const char* name;
  DistributionKind kind;
  std::set<std::string> parameters;
};

const KindName kKinds[] = {
    {"list", DistributionKind::kList, {"values"}},
    {"uniform", DistributionKind::kUniform, {"min", "max"}},
    {"log-uniform", DistributionKind::kLogUniform, {"min", "max"}},
    {"normal", DistributionKind::kNormal, {"mean", "sd", "min", "max"}},
    {"log-normal", DistributionKind::kLogNormal, {"median", "gsd", "min", "max"}},
    {"triangular", DistributionKind::kTriangular, {"min", "mode", "max"}},
};

void ReadList(const toml::table& input, int line, Distribution& d) {
  const toml::node* node = input.get("values");
  if (!node) throw Fault{line, "\"values\" is missing"};
  const toml::array* values = node->as_array();
  if (!values) throw Fault{LineOf(*node), "\"values\" is not a list of numbers"};
  for (const toml::node& value : *values)
    d.values.push_back(Number(value, "a list value"));
  if (d.values.empty()) throw Fault{LineOf(*node), "the list has no values: zero variants"};
}

void ReadBounds(const toml::table& input, int line, Distribution& d, bool positive) {
  d.min = Number(input, "min", line);
  d.max = Number(input, "max", line);
  if (d.min > d.max) throw Fault{line, "\"min\" is greater than \"max\""};
  if (positive && d.min <= 0) throw Fault{line, "\"min\" must be greater than zero"};
}

Distribution ReadDistribution(const toml::table& input, int line) {
  const std::string name = Text(input, "distribution", line);
  const KindName* kind = nullptr;
  for (const KindName& k : kKinds)
    if (name == k.name) kind = &k;
  if (!kind)
    throw Fault{LineOf(*input.get("distribution")),
                "unknown distribution \"" + name +
                    "\" (list, uniform, log-uniform, normal, log-normal or triangular)"};
  std::set<std::string> known{"table", "component", "row", "distribution"};
  known.insert(kind->parameters.begin(), kind->parameters.end());
  RefuseUnknownKeys(input, known);

  Distribution d;
  d.kind = kind->kind;
  switch (d.kind) {
    case DistributionKind::kList:
      ReadList(input, line, d);
      break;
    case DistributionKind::kUniform:
      ReadBounds(input, line, d, false);
      break;
    case DistributionKind::kLogUniform:
      ReadBounds(input, line, d, true);
      break;
    case DistributionKind::kNormal:
      d.centre = Number(input, "mean", line);
      d.spread = Number(input, "sd", line);
      if (d.spread <= 0) throw Fault{line, "\"sd\" must be greater than zero"};
      ReadBounds(input, line, d, false);
      break;
    case DistributionKind::kLogNormal:
      d.centre = Number(input, "median", line);
      if (d.centre <= 0) throw Fault{line, "a log-normal \"median\" must be greater than zero"};
      d.spread = Number(input, "gsd", line);
      if (d.spread <= 1) throw Fault{line, "\"gsd\" (geometric standard deviation) must exceed 1"};
      ReadBounds(input, line, d, true);
      break;
    case DistributionKind::kTriangular:
      d.centre = Number(input, "mode", line);
      ReadBounds(input, line, d, false);
      if (d.centre < d.min || d.centre > d.max)
        throw Fault{line, "\"mode\" lies outside \"min\" .. \"max\""};
      break;
  }
  return d;
}

}  // namespace

VariedInput ReadVariedInput(const toml::table& input) {
  const int line = LineOf(input);
  VariedInput varied;
  static_cast<InputName&>(varied) = ReadInputName(input);
  varied.distribution = ReadDistribution(input, line);
  return varied;
}

bool ReadSummarised(const toml::table& root, std::vector<std::string>& columns, int& line) {
  const toml::node* node = root.get("summarise");
  if (!node) return false;
  const toml::array* list = node->as_array();
  if (!list || list->empty())
    throw Fault{LineOf(*node), "\"summarise\" is not a list of column headers"};
  line = LineOf(*node);
  for (const toml::node& column : *list) {
    if (!column.is_string()) throw Fault{LineOf(column), "a column header is not a text"};
    columns.push_back(*column.value<std::string>());
  }
  return true;
}

}  // namespace corvane::description
