/*
 * Turns a model document into a compiled model. The model checks run first, and any fault ends the
 * compile before anything is built. Build then runs every compile step on one CompileContext,
 * which numbers the state variables in the order the steps call allocate and keeps only the first
 * cell fault. A model that built is finally tested for doing nothing. The order of calls in Build
 * therefore fixes each component's variable numbers.
 */
#include "compiler/compile.h"

#include "compiler/compile_steps.h"
#include "compiler/model_checks.h"

namespace corvane {
namespace {

// Builds the model in the order that numbers the state variables: the air,
// diffusional sources, sinks, surface sinks, dust and particles.
CompileContext Build(const ModelDocument& document) {
  CompileContext context;
  // allocate returns the size of y after its push, so numbering starts at 1 and the steps below
  // take 2, 3 and so on in call order.
  context.allocate(0);  // variable 1: the room air
  model_t& model = context.model();
  CompileBuilding(document, model);
  CompileSingleLayers(document.table(TableId::KD), kKindSource, context);
  CompileDoubleLayers(document.table(TableId::KD), kKindSource, context);
  CompileEmpiricalSources(document.table(TableId::Src0), context);
  CompileSingleLayers(document.table(TableId::SK1), kKindSink, context);
  CompileDoubleLayers(document.table(TableId::SK1), kKindSink, context);
  CompileSurfaceSinks(document.table(TableId::SK2), context);
  CompileDust1(document.table(TableId::dust1), context);
  CompileDust2(document.table(TableId::dust2), context);
  CompileAPM1(document.table(TableId::APM1), context);
  CompileAPM2(document.table(TableId::APM2), context);
  CompileAPM3(document.table(TableId::APM3), context);
  // This writes y[0], which exists only because the air was allocated first.
  CompileConditions(document, context);
  context.compiled.outputOptions = CompileOutputOptions(document.outputTypes);
  return context;
}

// Void when there is no empirical source and the initial values add up to exactly 0. For example,
// air 0 with every layer slice and sink at 0 gives a sum of 0.
bool IsVoid(const CompiledModel& compiled) {
  double sum = 0;
  for (double value : compiled.y)
    sum += value;
  return compiled.model.SRC0.empty() && sum == 0;
}

}  // namespace

CompileResult CompileModel(const ModelDocument& document) {
  CompileResult result;
  result.outcome = CheckModel(document);
  if (!result.outcome.ok()) return result;
  CompileContext context = Build(document);
  if (context.failed()) {
    result.outcome = context.outcome();
    return result;
  }
  // A void model still hands back its compiled model with only the status set, whereas a failed
  // build returns before compiled is filled.
  if (IsVoid(context.compiled)) result.outcome.status = Status::Fault(kVoidModel);
  result.compiled = std::move(context.compiled);
  return result;
}

}  // namespace corvane
