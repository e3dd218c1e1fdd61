#include "document/table_descriptions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(TableDescriptions, EveryRowOfEveryTableIsDescribedInOrder) {
  for (const TableKind& kind : TableKinds()) {
    const std::vector<RowDescription>& rows = RowsOf(kind.id);
    ASSERT_EQ(static_cast<int>(rows.size()), kind.rowCount) << kind.gridName;
    for (int row = 0; row < kind.rowCount; ++row)
      EXPECT_EQ(rows[row].row, row) << kind.gridName;
    EXPECT_EQ(rows[kNameRow].demands, kRequired) << kind.gridName;
  }
}

// A row that applies only with an entry picked needs a list of its table that
// offers that entry; without one it would never be checked.
TEST(TableDescriptions, EveryConditionalRowHasItsList) {
  for (const TableKind& kind : TableKinds())
    for (const RowDescription& row : RowsOf(kind.id))
      if (const char* entry = EntryNeeded(row)) {
        EXPECT_GE(ListRowHolding(kind.id, entry), 0) << kind.gridName << " row " << row.row;
      }
}

}  // namespace
}  // namespace corvane
