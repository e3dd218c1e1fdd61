/*
 * Builds, for each input a sensitivity asks about, two neighbouring compiled models: the document
 * with the input moved up and down by kCentralStep relative to its value, compiled and then sliced
 * as the base. A neighbour is refused when it changes more than the equations: the state's layout,
 * the duration or output times, or the switch times across which outputs jump. NeighbourModels
 * does this for every input and fills the caller's vector only when all succeed.
 */
#include "sensitivity/perturbed_models.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "common/number_format.h"
#include "compiler/compile.h"
#include "compiler/slicing.h"
#include "document/number_test.h"
#include "engine/switch_times.h"

namespace corvane {
namespace {

// Every layer sliced as the base model slices it.
void KeepSlicing(const model_t& base, model_t& model) {
  // Keeps the neighbours' layers sliced like the base's rather than as their own compile sliced
  // them.
  for (std::size_t k = 0; k < model.SRC_KD.size(); ++k)
    SliceAs(base.SRC_KD[k], model.SRC_KD[k]);
  for (std::size_t k = 0; k < model.SRC_KD2.size(); ++k) {
    SliceAs(base.SRC_KD2[k].L_top, model.SRC_KD2[k].L_top);
    SliceAs(base.SRC_KD2[k].L_bottom, model.SRC_KD2[k].L_bottom);
  }
}

std::vector<double> SortedSwitches(const model_t& model) {
  std::vector<double> times = SwitchTimes(model);
  // Sorted so that equal switch times listed in another order compare equal.
  std::sort(times.begin(), times.end());
  return times;
}

// What differs between the neighbour and the base beyond the parameter's
// effect on the equations; empty when nothing does.
std::string Difference(const CompiledModel& base, const CompiledModel& neighbour) {
  const model_t& a = base.model;
  const model_t& b = neighbour.model;
  // Compares the sizes of the state's parts and the output options, not their values.
  const bool sameLayout = a.dim == b.dim && a.SRC_KD.size() == b.SRC_KD.size() &&
                          a.SRC_KD2.size() == b.SRC_KD2.size() &&
                          a.Sink_2.size() == b.Sink_2.size() && a.dust1.size() == b.dust1.size() &&
                          a.dust2.size() == b.dust2.size() && a.APM1.size() == b.APM1.size() &&
                          a.APM2.size() == b.APM2.size() && a.APM3.size() == b.APM3.size() &&
                          base.outputOptions == neighbour.outputOptions;
  if (!sameLayout) return "it changes the layout of the model's state";
  if (a.t1 != b.t1 || a.dt != b.dt || a.Np != b.Np)
    return "it changes the run's duration or its output times";
  if (SortedSwitches(a) != SortedSwitches(b))
    return "it moves a time at which the model switches (a removal, an encapsulation, a "
           "shut-off, a release or a ventilation period), across which the outputs jump";
  return "";
}

// The model compiled with the input at `value`, sliced as the base; nothing
// when the model refuses the value.
std::optional<CompiledModel> CompiledAt(const ModelDocument& document, const FoundInput& input,
                                        double value, const CompiledModel& base) {
  ModelDocument moved = document;
  WriteValue(moved, input, value);
  CompileResult result = CompileModel(moved);
  if (!result.outcome.ok() || !result.compiled) return std::nullopt;
  KeepSlicing(base.model, result.compiled->model);
  return std::move(result.compiled);
}

Status NeighboursOf(const ModelDocument& document, const CompiledModel& base,
                    const FoundInput& input, const std::string& title,
                    ParameterNeighbours& neighbours) {
  const double value = InputValue(document, input);
  if (!std::isfinite(value))
    return Status::Fault("\"" + title + "\" holds no number to differentiate by");
  // The step scales with the value's size, and a zero value takes 1 as its size: a value of -4
  // gives size 4 and neighbours at -4 ± 4·kCentralStep, a value of 0 neighbours at ±kCentralStep.
  const double size = value != 0 ? std::fabs(value) : 1.0;
  neighbours.value = value;
  neighbours.aboveValue = value + kCentralStep * size;
  neighbours.belowValue = value - kCentralStep * size;
  std::optional<CompiledModel> above = CompiledAt(document, input, neighbours.aboveValue, base);
  std::optional<CompiledModel> below = CompiledAt(document, input, neighbours.belowValue, base);
  // At a bound of what the model takes, a one-sided difference.
  if (above && !below) {
    below = base;
    neighbours.belowValue = value;
  } else if (!above && below) {
    above = base;
    neighbours.aboveValue = value;
  }
  if (!above || !below)
    return Status::Fault("\"" + title + "\": the model takes no value near " + ValueText(value) +
                         ", so it has no derivative there");
  // Both neighbours are compared with the base; a base standing in finds no difference with
  // itself.
  for (const CompiledModel* neighbour : {&*above, &*below})
    if (const std::string difference = Difference(base, *neighbour); !difference.empty())
      return Status::Fault("\"" + title + "\" has no sensitivity: " + difference +
                           "; vary it in a sweep instead");
  neighbours.above = std::move(*above);
  neighbours.below = std::move(*below);
  return Status::Ok();
}

}  // namespace

double InputValue(const ModelDocument& document, const FoundInput& input) {
  // Only the input's first cell is read; text that is no number gives NaN, which NeighboursOf
  // refuses.
  const std::optional<double> value = ParseNumber(CellText(document, input.cells.front()));
  return value ? *value : std::numeric_limits<double>::quiet_NaN();
}

Status NeighbourModels(const ModelDocument& document, const CompiledModel& base,
                       const std::vector<FoundInput>& inputs,
                       const std::vector<std::string>& titles,
                       std::vector<ParameterNeighbours>& neighbours) {
  // Built in a local vector, so a fault on any input leaves the caller's neighbours as they were;
  // titles needs an entry for each input.
  std::vector<ParameterNeighbours> made(inputs.size());
  for (std::size_t k = 0; k < inputs.size(); ++k)
    if (Status status = NeighboursOf(document, base, inputs[k], titles[k], made[k]); !status.ok())
      return status;
  neighbours = std::move(made);
  return Status::Ok();
}

}  // namespace corvane
