#include "sweep/sweep_description.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <set>

#include "common/text_file.h"
#include "study/description_fields.h"

namespace corvane {
namespace {

using description::Fault;
using description::LineOf;
using description::Number;
using description::ReadSolving;
using description::RefuseUnknownKeys;
using description::Text;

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

VariedInput ReadInput(const toml::table& input) {
  const int line = LineOf(input);
  VariedInput varied;
  static_cast<InputName&>(varied) = description::ReadInputName(input);
  varied.distribution = ReadDistribution(input, line);
  return varied;
}

void ReadSampling(const toml::table& root, SweepDescription& d) {
  const toml::node* node = root.get("sampling");
  if (!node || !node->is_table()) throw Fault{1, "the [sampling] table is missing"};
  const toml::table& sampling = *node->as_table();
  const int line = LineOf(sampling);
  RefuseUnknownKeys(sampling, {"method", "variants", "seed"});
  const std::string method = Text(sampling, "method", line);
  if (method == "latin-hypercube")
    d.sampling = SamplingMethod::kLatinHypercube;
  else if (method == "random")
    d.sampling = SamplingMethod::kRandom;
  else if (method == "grid")
    d.sampling = SamplingMethod::kGrid;
  else
    throw Fault{LineOf(*sampling.get("method")),
                "unknown sampling method \"" + method + "\" (latin-hypercube, random or grid)"};

  if (d.sampling == SamplingMethod::kGrid) {
    // The product is capped as it grows, so that it never overflows and no
    // sample is drawn for a grid too large to run.
    std::int64_t product = 1;
    for (const VariedInput& input : d.inputs) {
      if (input.distribution.kind != DistributionKind::kList)
        throw Fault{input.line, "a grid takes lists only"};
      product *= static_cast<std::int64_t>(input.distribution.values.size());
      if (product > kMaxVariants)
        throw Fault{input.line, "with this list the grid has more than " +
                                    std::to_string(kMaxVariants) + " variants"};
    }
    d.variants = static_cast<int>(product);
    if (const toml::node* variants = sampling.get("variants"))
      throw Fault{LineOf(*variants), "a grid has as many variants as its lists give"};
    return;
  }
  const toml::node* variants = sampling.get("variants");
  if (!variants) throw Fault{line, "\"variants\" is missing"};
  if (!variants->is_integer()) throw Fault{LineOf(*variants), "\"variants\" is not a whole number"};
  const std::int64_t count = *variants->value<std::int64_t>();
  if (count < 1) throw Fault{LineOf(*variants), "zero variants: \"variants\" must be at least 1"};
  if (count > kMaxVariants)
    throw Fault{LineOf(*variants), "more than " + std::to_string(kMaxVariants) + " variants"};
  d.variants = static_cast<int>(count);
  if (const toml::node* seed = sampling.get("seed")) {
    if (!seed->is_integer() || *seed->value<std::int64_t>() < 0)
      throw Fault{LineOf(*seed), "\"seed\" is not a whole number of at least 0"};
    d.seed = static_cast<std::uint64_t>(*seed->value<std::int64_t>());
  }
}

void ReadSummarised(const toml::table& root, SweepDescription& d) {
  const toml::node* node = root.get("summarise");
  if (!node) throw Fault{1, "\"summarise\" (the output columns to summarise) is missing"};
  const toml::array* columns = node->as_array();
  if (!columns || columns->empty())
    throw Fault{LineOf(*node), "\"summarise\" is not a list of column headers"};
  d.summarisedLine = LineOf(*node);
  for (const toml::node& column : *columns) {
    if (!column.is_string()) throw Fault{LineOf(column), "a column header is not a text"};
    d.summarised.push_back(*column.value<std::string>());
  }
}

void ReadDescription(const toml::table& root, const std::filesystem::path& sweepFile,
                     SweepDescription& d) {
  std::set<std::string> known = {"model", "summarise", "sampling", "input"};
  known.insert(description::kSolverKeys.begin(), description::kSolverKeys.end());
  RefuseUnknownKeys(root, known);
  const std::filesystem::path model = Text(root, "model", 1);
  d.model = std::filesystem::absolute(sweepFile).parent_path() / model;
  ReadSolving(root, d.solving);
  ReadSummarised(root, d);

  const toml::node* inputs = root.get("input");
  const toml::array* list = inputs ? inputs->as_array() : nullptr;
  if (!list || list->empty()) throw Fault{1, "no [[input]]: nothing varies"};
  for (const toml::node& input : *list) {
    if (!input.is_table()) throw Fault{LineOf(input), "an input is not a table"};
    d.inputs.push_back(ReadInput(*input.as_table()));
  }
  ReadSampling(root, d);
}

}  // namespace

Status ParseSweepDescription(std::string_view text, const std::filesystem::path& sweepFile,
                             SweepDescription& description) {
  SweepDescription parsed;
  const Status status = description::ParseDescription(
      text, sweepFile.string(),
      [&](const toml::table& root) { ReadDescription(root, sweepFile, parsed); });
  if (status.ok()) description = std::move(parsed);
  return status;
}

Status ReadSweepDescription(const std::filesystem::path& sweepFile, SweepDescription& description) {
  std::string text;
  if (Status status = ReadFileBytes(sweepFile, text); !status.ok()) return status;
  return ParseSweepDescription(text, sweepFile, description);
}

std::vector<InputName> InputNames(const SweepDescription& description) {
  return {description.inputs.begin(), description.inputs.end()};
}

SamplingPlan SamplingPlanOf(const SweepDescription& description) {
  SamplingPlan plan{description.sampling, description.variants, description.seed, {}};
  for (const VariedInput& input : description.inputs)
    plan.distributions.push_back(input.distribution);
  return plan;
}

}  // namespace corvane
