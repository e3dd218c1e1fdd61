/*
 * Keeps texts column by column, with a row count fixed at construction and columns added on
 * demand; reads outside the grid give a shared empty text, and writes outside the rows are
 * dropped.
 */
#include "document/string_grid.h"

namespace corvane {
namespace {
// Out-of-range reads return a reference to this, so the reference stays valid for the whole run.
const std::string kEmpty;
}

StringGrid::StringGrid(int columnCount, int rowCount) : rowCount_(rowCount) {
  ensureColumns(columnCount);
}

const std::string& StringGrid::cell(int column, int row) const {
  if (column < 0 || column >= columnCount() || row < 0 || row >= rowCount_) return kEmpty;
  return columns_[column][row];
}

void StringGrid::setCell(int column, int row, std::string text) {
  if (column < 0 || row < 0 || row >= rowCount_) return;
  // column + 1 columns are needed for the index column to exist.
  ensureColumns(column + 1);
  columns_[column][row] = std::move(text);
}

void StringGrid::ensureColumns(int columnCount) {
  while (this->columnCount() < columnCount)
    columns_.emplace_back(rowCount_);
}

void StringGrid::clearColumn(int column) {
  if (column < 0 || column >= columnCount()) return;
  for (auto& text : columns_[column])
    text.clear();
}

void StringGrid::reset(int columnCount) {
  columns_.clear();
  ensureColumns(columnCount);
}

}  // namespace corvane
