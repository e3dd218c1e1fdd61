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

}  // namespace
}  // namespace corvane
