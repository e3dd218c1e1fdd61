/*
 * Cuts a table into printed pages. ColumnGroups packs the columns greedily into groups no wider
 * than the page, each beginning with the repeated leading columns. TablePages then splits each
 * group's rows into pages of rowsPerPage.
 */
#include "gui/table_pages.h"

#include <algorithm>

namespace corvane {
namespace {

std::vector<std::vector<int>> ColumnGroups(const std::vector<int>& widths, int pageWidth,
                                           int repeated) {
  const int columns = static_cast<int>(widths.size());
  // The clamp keeps the leading loop inside widths.
  repeated = std::clamp(repeated, 0, columns);
  std::vector<int> leading;
  int leadingWidth = 0;
  for (int column = 0; column < repeated; ++column) {
    leading.push_back(column);
    leadingWidth += widths[column];
  }
  std::vector<std::vector<int>> groups;
  std::vector<int> group = leading;
  int used = leadingWidth;
  for (int column = repeated; column < columns; ++column) {
    const bool groupHasOwnColumns = group.size() > leading.size();
    // A new group starts only when the current one already has a column of its own, so a column
    // wider than the page still goes in, alone. Widths {50,100,100,100}, page 250 and repeated 1
    // give {0,1,2} and {0,3}.
    if (groupHasOwnColumns && used + widths[column] > pageWidth) {
      groups.push_back(group);
      group = leading;
      used = leadingWidth;
    }
    group.push_back(column);
    used += widths[column];
  }
  // groups.empty() keeps one group when every column is repeated or there are none, so at least
  // one page results.
  if (group.size() > leading.size() || groups.empty()) groups.push_back(group);
  return groups;
}

}  // namespace

std::vector<TablePage> TablePages(const std::vector<int>& columnWidths, int pageWidth, int repeated,
                                  int firstRow, int lastRow, int rowsPerPage) {
  // A rowsPerPage below 1 counts as 1.
  rowsPerPage = std::max(1, rowsPerPage);
  std::vector<TablePage> pages;
  for (const std::vector<int>& group : ColumnGroups(columnWidths, pageWidth, repeated)) {
    int row = firstRow;
    // The do-while gives every group at least one page, even when lastRow is below firstRow. Rows
    // 1 to 25 at 10 per page give 1-10, 11-20 and 21-25.
    do {
      const int last = std::min(lastRow, row + rowsPerPage - 1);
      pages.push_back({group, row, last});
      row = last + 1;
    } while (row <= lastRow);
  }
  return pages;
}

}  // namespace corvane
