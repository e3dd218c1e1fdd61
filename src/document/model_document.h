#pragma once

#include <array>
#include <string>
#include <vector>

#include "document/string_grid.h"
#include "document/table_kinds.h"

namespace corvane {

// One component table: its grid (column 0 the row labels, row 0 the headers,
// data columns 1 .. c_avail - 1) and its column counter.
struct ComponentTable {
  explicit ComponentTable(TableId id);

  TableId id;
  StringGrid grid;
  int c_avail = 1;  // index of the next free data column

  const TableKind& kind() const { return KindOf(id); }
  int dataColumnCount() const { return c_avail - 1; }
  bool isUsedColumn(int column) const { return column >= 1 && column < c_avail; }
  const std::string& name(int column) const { return grid.cell(column, 1); }

  // Empties every cell, returns to the columns the window shows at first and
  // sets the counter to 1; headers are left empty until the labels are loaded.
  void clear();
  // Sets row 0 of every data column to its column number ("1", "2", ...).
  void numberHeaders();
  // Adds columns so that a column at the counter exists; a new column's header
  // is its number.
  void ensureColumnAtCounter();
};

// The time units of the duration, and the choices of the number of output points.
inline constexpr std::array<const char*, 3> kTimeUnits{"hours", "days", "years"};
inline constexpr std::array<int, 7> kOutputPointChoices{10, 20, 50, 100, 200, 500, 1000};

// The ventilation modes.
inline constexpr int kConstantVentilation = 0;
inline constexpr int kVariableVentilation = 1;

// Everything the user enters to describe one room and one compound, as texts.
struct ModelDocument {
  ModelDocument();

  std::vector<std::string> notes{"(Write notes here.)"};  // the notes page, one per line
  std::string roomVolume;                                 // Edit_V0, m3
  std::string baseVentilation;                            // Edit_N0, 1/h
  int ventilationMode = kConstantVentilation;             // RadioGroup_NN
  StringGrid Grid_NN{3, 6};                               // ventilation changes: start, end, rate
  std::array<ComponentTable, kTableCount> tables;
  std::string airInitial = "0.0";        // Edit_Air0, ug/m3
  std::string duration = "100";          // Edit_tt, in the time unit
  int timeUnit = 0;                      // CB_tUnit: index into kTimeUnits
  int outputPoints = 3;                  // CB_Np: index into kOutputPointChoices
  std::vector<std::string> outputTypes;  // LB_Output, each "n)" + description

  ComponentTable& table(TableId id) { return tables[static_cast<int>(id)]; }
  const ComponentTable& table(TableId id) const { return tables[static_cast<int>(id)]; }

  // Writes the headers of the ventilation-change table.
  void writeVentilationHeaders();
  // Empties the nine component tables (labels included) and sets their
  // counters to 1.
  void clearTables();
};

}  // namespace corvane
