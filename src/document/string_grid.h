#pragma once

#include <string>
#include <vector>

namespace corvane {

// A grid of texts addressed as (column, row), like the tables of the main window.
// The number of rows is fixed at construction; columns are added as needed.
class StringGrid {
 public:
  StringGrid(int columnCount, int rowCount);

  int rowCount() const { return rowCount_; }
  int columnCount() const { return static_cast<int>(columns_.size()); }

  // The text of a cell; a cell outside the grid reads as empty.
  const std::string& cell(int column, int row) const;
  // Sets a cell, adding columns when `column` lies beyond the last one. A row
  // outside the grid or a negative column is ignored: nothing is written
  // outside the table.
  void setCell(int column, int row, std::string text);

  // Adds empty columns until the grid has at least `columnCount` columns.
  void ensureColumns(int columnCount);
  // Empties every cell of one column.
  void clearColumn(int column);
  // Empties every cell and returns to `columnCount` columns.
  void reset(int columnCount);

 private:
  int rowCount_;
  std::vector<std::vector<std::string>> columns_;
};

}  // namespace corvane
