#pragma once

#include "document/string_grid.h"

class QTableWidget;
class QWidget;

namespace corvane {

// How a grid of texts shows in a table widget.
enum class GridStyle {
  Component,  // row labels and header row fixed; cells read-only; column 0 not selectable
  Editable,   // every cell editable, no fixed cells (the ventilation-change table)
  Output,     // read-only, header rows fixed, any rectangle selectable for copying
};

// A table widget without the widget's own headers: the grid's row 0 and column
// 0 are its headers.
QTableWidget* NewGrid(const char* name, GridStyle style, QWidget* parent);

// Shows every cell of the grid, with at least `minimumColumns` columns.
void ShowGrid(const StringGrid& grid, QTableWidget* table, GridStyle style, int minimumColumns = 0);

// The selected rectangle (left, top, right, bottom); false when nothing is selected.
bool SelectedRectangle(const QTableWidget* table, int& left, int& top, int& right, int& bottom);

}  // namespace corvane
