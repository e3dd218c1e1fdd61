/*
 * Builds an empty model document: each of the nine component tables gets a grid sized by its kind
 * with numbered headers, and the ventilation table gets its three column titles.
 */
#include "document/model_document.h"

namespace corvane {

ComponentTable::ComponentTable(TableId tableId)
    : id(tableId), grid(KindOf(tableId).shownDataColumns + 1, KindOf(tableId).rowCount) {
  numberHeaders();
}

void ComponentTable::clear() {
  grid.reset(kind().shownDataColumns + 1);
  c_avail = 1;
}

void ComponentTable::numberHeaders() {
  for (int column = 1; column < grid.columnCount(); ++column)
    grid.setCell(column, 0, std::to_string(column));
}

void ComponentTable::ensureColumnAtCounter() {
  // The loop starts at the current column count, so existing headers keep their text: 4 columns
  // and c_avail 6 add columns 4, 5 and 6, and a counter below the count adds none.
  for (int column = grid.columnCount(); column <= c_avail; ++column)
    grid.setCell(column, 0, std::to_string(column));
}

ModelDocument::ModelDocument()
    : tables{ComponentTable(TableId::KD),    ComponentTable(TableId::Src0),
             ComponentTable(TableId::SK1),   ComponentTable(TableId::SK2),
             ComponentTable(TableId::dust1), ComponentTable(TableId::dust2),
             ComponentTable(TableId::APM1),  ComponentTable(TableId::APM2),
             ComponentTable(TableId::APM3)} {
  writeVentilationHeaders();
}

void ModelDocument::writeVentilationHeaders() {
  Grid_NN.setCell(0, 0, "Start time (h)");
  Grid_NN.setCell(1, 0, "End time (h)");
  Grid_NN.setCell(2, 0, "Ventilation rate (1/h)");
}

void ModelDocument::clearTables() {
  for (auto& table : tables)
    table.clear();
}

}  // namespace corvane
