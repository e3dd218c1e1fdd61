#pragma once

// Builds model documents for tests, column by column as the editors would.

#include <string>
#include <vector>

#include "document/model_document.h"
#include "document/table_operations.h"

namespace corvane {

// A document that passes every check: room, ventilation, conditions and the
// air concentration as output.
inline ModelDocument ValidModel() {
  ModelDocument document;
  document.roomVolume = "30";
  document.baseVentilation = "0.5";
  document.airInitial = "1";
  document.duration = "100";
  document.outputTypes = {"0) Concentration in room air"};
  return document;
}

// Adds a component: `rows` from row 0 down (row 0 is the header; for tables
// other than the diffusional ones it is replaced by the column number).
inline int AddComponent(ModelDocument& document, TableId id, std::vector<std::string> rows) {
  ComponentTable& table = document.table(id);
  int column = table.c_avail;
  if (!IsDiffusional(id)) rows[0] = std::to_string(column);
  WriteListIntoColumn(table.grid, column, rows);
  ++table.c_avail;
  return column;
}

// A diffusional layer with ten equal initial slice concentrations.
inline std::vector<std::string> Layer(const std::string& header, const std::string& name,
                                      const std::string& area = "10",
                                      const std::string& thickness = "0.01",
                                      const std::string& diffusion = "1e-8",
                                      const std::string& sides = "Top",
                                      const std::string& slice = "100") {
  std::vector<std::string> rows{header,    name,  area,  thickness, "1000",
                                diffusion, "3.6", sides, "n.a."};
  rows.insert(rows.end(), 10, slice);
  return rows;
}

// A 10-hour model with a Langmuir sink and both tables chosen.
inline ModelDocument SinkModel() {
  ModelDocument document = ValidModel();
  document.duration = "10";
  document.outputPoints = 0;  // 10 points
  document.outputTypes = {"0) Concentration in room air",
                          "3) Concentration on every Langmuir/Freundlich sink",
                          "12) Mass fluxes between air and every component"};
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "0.5", "0.05", "0"});
  return document;
}

// A room fed by ambient air with a sorbing glass sink, run for `years` with
// 1000 output points (so that a stop is seen after each), both tables chosen.
inline ModelDocument AmbientRoom(const std::string& years) {
  ModelDocument document = ValidModel();
  document.duration = years;
  document.timeUnit = 2;
  document.outputPoints = 6;  // 1000 points: Stop is seen after each
  AddComponent(document, TableId::Src0, {"", "Outdoor", "1", "5", "0.8", "n.a."});
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "0"});
  document.outputTypes = {"0) Air", "12) Fluxes"};
  return document;
}

}  // namespace corvane
