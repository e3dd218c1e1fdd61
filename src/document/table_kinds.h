#pragma once

#include <array>

namespace corvane {

// The nine component tables of a model, in the order in which they are stored.
enum class TableId { KD, Src0, SK1, SK2, dust1, dust2, APM1, APM2, APM3 };
inline constexpr int kTableCount = 9;

// What is fixed about each component table.
struct TableKind {
  TableId id;
  const char* gridName;       // "Grid_KD"
  const char* title;          // what the table holds, for messages
  const char* counterName;    // "c_avail_KD"
  int rowCount;               // rows 0 .. rowCount - 1
  int shownDataColumns;       // data columns the window lays out at first
  const char* paramListFile;  // row labels in the label set
  int filePage;               // page number in the model file
  const char* pageTitle;      // page title in the model file
  int firstStoredRow;         // first row stored in the model file
  int page;                   // main-window page and sub-page that show the table
  int subPage;
};

const std::array<TableKind, kTableCount>& TableKinds();
const TableKind& KindOf(TableId id);

// The diffusional tables hold internal IDs ("S", double-layer marks) in row 0.
inline bool IsDiffusional(TableId id) {
  return id == TableId::KD || id == TableId::SK1;
}

}  // namespace corvane
