#pragma once

// How a table too wide and too long for one sheet is cut into printed pages.

#include <vector>

namespace corvane {

struct TablePage {
  std::vector<int> columns;  // the columns on the page, the repeated ones first
  int firstRow = 0;          // the data rows on the page
  int lastRow = 0;
};

// The pages of a table with columns of the given widths: the columns split
// into groups that fit `pageWidth`, the first `repeated` columns (the time)
// beginning every group, and each group's data rows `firstRow` .. `lastRow`
// split into runs of `rowsPerPage`. Pages go down a group's rows before the
// next group. A column wider than the page gets a group of its own.
std::vector<TablePage> TablePages(const std::vector<int>& columnWidths, int pageWidth, int repeated,
                                  int firstRow, int lastRow, int rowsPerPage);

}  // namespace corvane
