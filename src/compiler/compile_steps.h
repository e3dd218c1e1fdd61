#pragma once

// The compile steps, one per part of the document, called by the compile
// driver in the order that numbers the state variables.

#include <string>
#include <vector>

#include "compiler/compile_context.h"
#include "document/model_document.h"

namespace corvane {

// Room volume, ventilation and the ventilation-change periods.
void CompileBuilding(const ModelDocument& document, model_t& model);
// Initial air concentration (variable 1), duration, output points.
void CompileConditions(const ModelDocument& document, CompileContext& context);
// The set of option numbers chosen in the output list.
OutputOptionSet CompileOutputOptions(const std::vector<std::string>& outputTypes);

// Diffusional layers: `kind` is kKindSource or kKindSink.
void CompileSingleLayers(const ComponentTable& table, std::uint8_t kind, CompileContext& context);
void CompileDoubleLayers(const ComponentTable& table, std::uint8_t kind, CompileContext& context);

void CompileEmpiricalSources(const ComponentTable& table, CompileContext& context);
void CompileSurfaceSinks(const ComponentTable& table, CompileContext& context);

void CompileDust1(const ComponentTable& table, CompileContext& context);
void CompileDust2(const ComponentTable& table, CompileContext& context);
void CompileAPM1(const ComponentTable& table, CompileContext& context);
void CompileAPM2(const ComponentTable& table, CompileContext& context);
void CompileAPM3(const ComponentTable& table, CompileContext& context);

}  // namespace corvane
