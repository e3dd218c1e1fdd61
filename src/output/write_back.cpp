#include "output/write_back.h"

#include "common/number_format.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

ComponentTable& TableOf(const ss_type& layer, ModelDocument& document) {
  return document.table(layer.is(kKindSource) ? TableId::KD : TableId::SK1);
}

void WriteSlices(const ss_type& layer, const y_type& y, ComponentTable& table) {
  for (int k = 0; k < layer.nLL; ++k)
    table.grid.setCell(layer.col_X, LayerRows::FirstSlice + k,
                       FormatExponent(y[layer.eqx - 1 + k], 5, 2));
}

// The encapsulant is in place now: the pair becomes an ordinary double layer.
void RemoveEncapsulantMark(const ss_type& top, ComponentTable& table) {
  std::string header = table.grid.cell(top.col_X, LayerRows::Id);
  if (std::size_t mark = header.find("/E"); mark != std::string::npos) header.erase(mark, 2);
  table.grid.setCell(top.col_X, LayerRows::Id, header);
  table.grid.setCell(top.col_X, LayerRows::Removal, kNotApplicableText);
}

}  // namespace

bool CanWriteBack(const model_t& model) {
  return !model.SRC_KD.empty() || !model.SRC_KD2.empty() || !model.Sink_2.empty();
}

void WriteBackState(const model_t& model, const y_type& y, ModelDocument& document) {
  for (const ss_type& layer : model.SRC_KD)
    WriteSlices(layer, y, TableOf(layer, document));
  for (const x2_type& pair : model.SRC_KD2) {
    ComponentTable& table = TableOf(pair.L_top, document);
    WriteSlices(pair.L_top, y, table);
    WriteSlices(pair.L_bottom, y, table);
    if (pair.L_top.is(kKindEncapsulant)) RemoveEncapsulantMark(pair.L_top, table);
  }
  for (const sink2_t& sink : model.Sink_2)
    document.table(TableId::SK2)
        .grid.setCell(sink.col_x, SinkRows::Initial, FormatExponent(y[sink.eqx - 1], 4, 2));
  document.airInitial = FormatExponent(y[0], 4, 2);
  document.duration = "100";
  document.timeUnit = 0;
}

std::string WriteBackConfirmation(double time) {
  return "Current model has been updated with concentrations at t = " + FormatGeneral(time, 5, 1) +
         " (h)";
}

}  // namespace corvane
