// Empirical sources and surface sinks in the report.
#include "report/report_components.h"

namespace corvane {
namespace {

// One parameter line of a source: the label printed before the value and the unit printed after
// it, empty for a dimensionless value.
struct Parameter {
  const char* label;
  const char* unit;
};

struct SourceType {
  const char* name;
  std::vector<Parameter> parameters;
};

// Row srcType - 1 describes source type srcType, and parameter i is printed from p[i]. For
// example, srcType 4 prints p[0] as the initial emission rate and p[1] as the decay constant.
const SourceType kSourceTypes[] = {
    {"Ambient air", {{"Ambient concentration = ", " (ug/m3)"}, {"Infiltration factor = ", ""}}},
    {"Constant source (rate)",
     {{"Constant emission rate = ", " (ug/h)"}, {"Source shut-off time = ", " (h)"}}},
    {"Constant source (concentration)",
     {{"Steady-state concentration = ", " (ug/m3)"}, {"Source shut-off time = ", " (h)"}}},
    {"1st-order decay",
     {{"Initial emission rate = ", " (ug/h)"}, {"1st-order decay constant = ", " (1/h)"}}},
    {"Power law", {{"Constant a = ", " (ug/h)"}, {"Constant b = ", ""}}},
    {"Evaporation from liquid pool",
     {{"Pool area = ", " (m2)"},
      {"Gas-phase mass transfer coef = ", " (m/h)"},
      {"Saturation concentration = ", " (ug/m3)"}}},
};

}  // namespace

void ReportEmpiricalSources(const model_t& model, ReportLines& report) {
  // With no empirical sources the section, heading included, is left out.
  if (model.SRC0.empty()) return;
  report.line("NON-DIFFUSIONAL SOURCES (EMPIRICAL SOURCE MODELS)");
  report.line();
  int item = 0;
  for (const src0_t& source : model.SRC0) {
    // Items are numbered from 1 in the order of SRC0.
    report.item(++item);
    report.labelled("Source name = ", source.name);
    // A srcType outside 1..6 (0, negative or too large) prints an empty type name and no parameter
    // lines.
    bool known = source.srcType >= 1 && source.srcType <= static_cast<int>(std::size(kSourceTypes));
    const SourceType* type = known ? &kSourceTypes[source.srcType - 1] : nullptr;
    report.labelled("Source type = ", type ? type->name : "");
    if (type)
      for (std::size_t i = 0; i < type->parameters.size(); ++i)
        report.labelled(type->parameters[i].label, G(source.p[i], 4), type->parameters[i].unit);
    report.line();
  }
}

void ReportSurfaceSinks(const model_t& model, ReportLines& report) {
  // With no sinks the section, heading included, is left out.
  if (model.Sink_2.empty()) return;
  report.line("SURFACE ADSORPTION SINKS");
  report.line();
  int item = 0;
  for (const sink2_t& sink : model.Sink_2) {
    report.item(++item);
    // Any SinkType other than 'F' is reported as Langmuir.
    bool freundlich = sink.SinkType == 'F';
    report.labelled("Sink name = ", sink.name);
    report.labelled("Sink type = ", freundlich ? "Freundlich" : "Langmuir");
    report.labelled("Surface area = ", G(sink.S0, 4), " (m2)");
    // Only Freundlich sinks print the two exponents, and their rate constants carry no unit.
    // Langmuir rate constants are printed in m/h and 1/h.
    if (freundlich) {
      report.labelled("Adsorption rate constant (fa) = ", G(sink.ka, 4));
      report.labelled("Desorption rate constant (fd) = ", G(sink.kd, 4));
      report.labelled("Alpha = ", G(sink.na, 4));
      report.labelled("Beta = ", G(sink.nd, 4));
    } else {
      report.labelled("Adsorption rate constant (ka) = ", G(sink.ka, 4), " (m/h)");
      report.labelled("Desorption rate constant (kd) = ", G(sink.kd, 4), " (1/h)");
    }
    report.labelled("Initial concentration on surface = ", G(sink.M0, 4), " (ug/m2)");
    report.line();
  }
}

}  // namespace corvane
