/*
 * Edits component tables column by column and turns grid cells into clipboard text and back.
 * Column 0 holds the row labels. Data columns run from 1 up to `c_avail - 1`, so `c_avail` is
 * always the first free column. Deleting and replicating a column move that counter. A delete also
 * renumbers numeric headers and breaks up a double-layer pair. Copying writes tab-separated rows
 * ending in CR LF, and pasting fills one column.
 */
#include "document/table_operations.h"

#include <algorithm>

#include "common/text_encoding.h"
#include "document/layer_ids.h"
#include "document/number_test.h"

namespace corvane {
namespace {

// A header that is empty or a number gets its column's number again. Internal IDs such as "S" or
// pair marks are kept. After column 2 is deleted, the column that moved from 4 to 3 reads "3"
// instead of "4".
void RenumberHeaders(ComponentTable& table) {
  for (int column = 1; column < table.grid.columnCount(); ++column) {
    const std::string& header = table.grid.cell(column, 0);
    if (header.empty() || IsNumber(header)) table.grid.setCell(column, 0, std::to_string(column));
  }
}

// Checks the name row of every column, the label column included.
bool NameIsTaken(const StringGrid& grid, const std::string& name) {
  for (int column = 0; column < grid.columnCount(); ++column)
    if (EqualIgnoringCase(grid.cell(column, 1), name)) return true;
  return false;
}

// Both bounds are inclusive. Cells are joined by tabs, with no tab after the last one.
void AppendRow(std::string& text, const StringGrid& grid, int row, int left, int right) {
  for (int column = left; column <= right; ++column) {
    if (column > left) text += '\t';
    text += grid.cell(column, row);
  }
  text += "\r\n";
}

}  // namespace

// Ensuring the column first lets a list go into a column beyond the grid's current width. Clearing
// it means that 3 texts in a 20-row grid leave rows 3 to 19 empty.
void WriteListIntoColumn(StringGrid& grid, int column, const std::vector<std::string>& texts) {
  grid.ensureColumns(column + 1);
  grid.clearColumn(column);
  int rows = std::min<int>(grid.rowCount(), static_cast<int>(texts.size()));
  for (int row = 0; row < rows; ++row)
    grid.setCell(column, row, texts[row].empty() ? " " : texts[row]);
}

std::string DeleteQuestion(const ComponentTable& table, int column) {
  return "Delete " + table.name(column) + "?";
}

bool DeleteColumn(ComponentTable& table, int column) {
  if (!table.isUsedColumn(column)) return false;
  StringGrid& grid = table.grid;
  // The pair number is read before the shift overwrites this column's cells.
  int pair = PairNumber(grid.cell(column, 0));
  // Each cell moves one column left, up to the last used column.
  for (int to = column; to < table.c_avail - 1; ++to)
    for (int row = 0; row < grid.rowCount(); ++row)
      grid.setCell(to, row, grid.cell(to + 1, row));
  // The last used column now duplicates its left neighbour, so it is emptied before the counter
  // drops.
  grid.clearColumn(table.c_avail - 1);
  --table.c_avail;
  // The other layer of the pair is a single layer again. The pair is matched by
  // its whole number, so that deleting a layer of pair 1 leaves pair 10 intact.
  if (pair > 0)
    for (int other = 1; other < table.c_avail; ++other)
      if (PairNumber(grid.cell(other, 0)) == pair) grid.setCell(other, 0, "S");
  // Runs last, once headers have moved, so that each numeric header matches its new column.
  RenumberHeaders(table);
  return true;
}

bool ReplicateColumn(ComponentTable& table, int column) {
  StringGrid& grid = table.grid;
  // Column 0 is rejected because it holds the labels.
  if (column < 1 || grid.cell(column, 1).empty()) return false;
  table.ensureColumnAtCounter();
  int copy = table.c_avail;
  for (int row = 0; row < grid.rowCount(); ++row)
    grid.setCell(copy, row, grid.cell(column, row));
  // "Oak" becomes "Oakx", or "Oakxx" when "OAKX" already exists.
  std::string name = grid.cell(column, 1) + "x";
  while (NameIsTaken(grid, name))
    name += "x";
  grid.setCell(copy, 1, name);
  ++table.c_avail;
  return true;
}

std::string CopySelection(const StringGrid& grid, int left, int top, int right, int bottom) {
  std::string text;
  for (int row = top; row <= bottom; ++row)
    AppendRow(text, grid, row, left, right);
  return text;
}

Status CopyAll(const StringGrid& grid, std::string& text) {
  text.clear();
  // Both cells empty is taken to mean the grid holds no table.
  if (grid.cell(0, 0).empty() && grid.cell(1, 0).empty()) return Status::Fault("No data to copy.");
  int lastRow = grid.rowCount() - 1;
  // Trailing rows with no label in column 0 are dropped, but row 0 is always kept.
  while (lastRow > 0 && grid.cell(0, lastRow).empty())
    --lastRow;
  int lastColumn = grid.columnCount() - 1;
  // Columns are trimmed by their name in row 1. A column with values but no name to the right of
  // the last named one is left out.
  while (lastColumn > 0 && grid.cell(lastColumn, 1).empty())
    --lastColumn;
  for (int row = 0; row <= lastRow; ++row)
    AppendRow(text, grid, row, 0, lastColumn);
  return Status::Ok();
}

void ColumnPaste(std::string_view text, StringGrid& grid, int column, int firstRow, int rowLimit) {
  // Lines end at CR LF; a lone LF is taken as a line end too.
  std::vector<std::string> lines = SplitLines(text);
  int row = firstRow;
  for (const std::string& line : lines) {
    // `rowLimit` is inclusive, and lines past it are dropped.
    if (row > rowLimit) break;
    // With no tab, `find` returns npos and the whole line is kept.
    grid.setCell(column, row++, line.substr(0, line.find('\t')));
  }
}

// Row 0 is never counted. Cells are trimmed, so a cell of blanks counts as empty. A column filled
// in rows 1, 2 and 5 counts 3, not 5.
int FilledRowCount(const StringGrid& grid) {
  int largest = 0;
  for (int column = 0; column < grid.columnCount(); ++column) {
    int filled = 0;
    for (int row = 1; row < grid.rowCount(); ++row)
      if (!Trim(grid.cell(column, row)).empty()) ++filled;
    largest = std::max(largest, filled);
  }
  return largest;
}

}  // namespace corvane
