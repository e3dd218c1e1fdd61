// Diffusional layers in the report: single and double layers, sources and sinks.
#include "report/report_components.h"

namespace corvane {
namespace {

void LayerBlock(const ss_type& layer, const y_type& y, ReportLines& report) {
  report.labelled("Name = ", layer.name);
  report.labelled("Area = ", G(layer.A0, 4), " (m2)");
  report.labelled("Thickness = ", G(layer.L0, 4), " (m)");
  report.labelled("Solid-air partition coef. = ", E(layer.KK, 4), " (-)");
  report.labelled("Solid-phase diffusion coef. = ", E(layer.DD, 4), " (m2/h)");
  report.labelled("Gas-phase mass transfer coef. =", G(layer.kg, 3), " (m/h)");
  report.labelled("Top-side exposed =", layer.Attr.top_exposed ? "yes" : "no");
  report.labelled("Bottom-side exposed =", layer.Attr.bottom_exposed ? "yes" : "no");
  report.labelled("Source removal time = ",
                  layer.t_stop > 0 ? G(layer.t_stop, 4) + " (h)" : std::string("n.a."));
  report.line();
  report.line("State-space slices:");
  report.line("                  Thickness (mm)     Depth (mm)    Init. conc. (ug/m3)");
  double above = 0;
  for (int k = 0; k < layer.nLL; ++k) {
    double thickness = layer.dLL[k];
    std::string text = PadTo("     Slice " + std::to_string(k) + ": ", 18);
    text = PadTo(text + G(thickness * 1000, 4), 37);
    text = PadTo(text + G((above + thickness / 2) * 1000, 4), 51);
    report.line(text + E(y[layer.eqx - 1 + k], 4));
    above += thickness;
  }
  report.line();
}

void SingleLayers(const CompiledModel& compiled, std::uint8_t member, const char* heading,
                  ReportLines& report) {
  int item = 0;
  for (const ss_type& layer : compiled.model.SRC_KD) {
    if (!layer.is(member)) continue;
    if (item == 0) {
      report.line(heading);
      report.line();
    }
    report.item(++item);
    LayerBlock(layer, compiled.y, report);
  }
}

void DoubleLayers(const CompiledModel& compiled, std::uint8_t member, const char* heading,
                  ReportLines& report) {
  int item = 0;
  for (const x2_type& pair : compiled.model.SRC_KD2) {
    if (!pair.L_top.is(member)) continue;
    if (item == 0) {
      report.line(heading);
      report.line();
    }
    report.item(++item);
    report.line(pair.L_top.is(kKindEncapsulant) ? "TOP LAYER (ENCAPSULANT)" : "TOP LAYER");
    report.line();
    LayerBlock(pair.L_top, compiled.y, report);
    report.line("BOTTOM LAYER");
    report.line();
    LayerBlock(pair.L_bottom, compiled.y, report);
  }
}

}  // namespace

void ReportLayers(const CompiledModel& compiled, ReportLines& report) {
  SingleLayers(compiled, kKindSource, "SINGLE-LAYER SOURCES (DIFFUSIONAL)", report);
  DoubleLayers(compiled, kKindSource, "DOUBLE-LAYER, DIFFUSIONAL SOURCE", report);
}

void ReportSinkLayers(const CompiledModel& compiled, ReportLines& report) {
  SingleLayers(compiled, kKindSink, "SINGLE-LAYER SINK (DIFFUSIONAL)", report);
  DoubleLayers(compiled, kKindSink, "DOUBLE-LAYER, DIFFUSIONAL SINK", report);
}

}  // namespace corvane
