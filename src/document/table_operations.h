#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "document/string_grid.h"

namespace corvane {

// Empties the column, then writes the texts from row 0 down; an empty text is
// stored as a single blank so that it keeps its row; texts beyond the last row
// are dropped.
void WriteListIntoColumn(StringGrid& grid, int column, const std::vector<std::string>& texts);

// The question asked before a column is deleted: "Delete " + name + "?".
std::string DeleteQuestion(const ComponentTable& table, int column);

// Deletes a used data column: the columns to its right move one place left,
// the counter drops by 1, the other layer of a double layer becomes a single
// layer ("S") again, and empty or numeric headers are renumbered. Returns false
// (and changes nothing) when `column` is not a used data column.
bool DeleteColumn(ComponentTable& table, int column);

// Copies a column into the column at the counter, naming the copy after the
// original with "x" appended (more "x" while the name is taken, ignoring letter
// case). Returns false when the column has no name.
bool ReplicateColumn(ComponentTable& table, int column);

// Tab-delimited text of a rectangle of cells, every row ending with CR LF.
std::string CopySelection(const StringGrid& grid, int left, int top, int right, int bottom);

// Tab-delimited text of a table's used area (rows down to the last label in
// column 0, columns out to the last text in row 1), every row ending with CR LF.
// "No data to copy." when cells (0,0) and (1,0) are both empty.
Status CopyAll(const StringGrid& grid, std::string& text);

// Pastes the lines of a text into one column from `firstRow` down to at most
// `rowLimit`, keeping of each line the text before its first tab. Rows below
// the last pasted line keep their texts.
void ColumnPaste(std::string_view text, StringGrid& grid, int column, int firstRow, int rowLimit);

// For a table without a label column: the largest number of non-blank cells in
// rows 1 .. last of any column (gaps are not skipped).
int FilledRowCount(const StringGrid& grid);

}  // namespace corvane
