/*
 * Looks for a repeated name in row 1 of a component table and reports it as a fault located at
 * that table's grid.
 */
#include "document/duplicate_names.h"

namespace corvane {

std::string FindDuplicateName(const StringGrid& grid, int row, int dataColumns) {
  std::string found;
  for (int a = 1; a < dataColumns; ++a) {
    const std::string& text = grid.cell(a, row);
    if (text.empty()) continue;
    // A break ends only the inner search, so a later duplicate overwrites an earlier one: names A,
    // B, A, B give B.
    for (int b = a + 1; b <= dataColumns; ++b) {
      if (grid.cell(b, row) == text) {
        found = text;
        break;
      }
    }
  }
  return found;
}

CheckOutcome CheckDuplicateNames(const ComponentTable& table) {
  std::string name = FindDuplicateName(table.grid, 1, table.dataColumnCount());
  if (name.empty()) return {};
  int column = 1;
  // The loop ends because the name was read from one of these columns, and it stops at the first
  // column holding that name.
  while (table.grid.cell(column, 1) != name)
    ++column;
  const TableKind& kind = table.kind();
  return {Status::Fault("Duplicate names found: \"" + name + "\""),
          {kind.page, kind.subPage, kind.gridName, column, 1}};
}

}  // namespace corvane
