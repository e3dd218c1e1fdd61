#pragma once

// The sections of the Inspect report, one per kind of component.

#include "compiler/model_records.h"
#include "report/report_lines.h"

namespace corvane {

void ReportLayers(const CompiledModel& compiled, ReportLines& report);
void ReportEmpiricalSources(const model_t& model, ReportLines& report);
void ReportSinkLayers(const CompiledModel& compiled, ReportLines& report);
void ReportSurfaceSinks(const model_t& model, ReportLines& report);
void ReportDust(const CompiledModel& compiled, ReportLines& report);
void ReportParticles(const CompiledModel& compiled, ReportLines& report);

}  // namespace corvane
