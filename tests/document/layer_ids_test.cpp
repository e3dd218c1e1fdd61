/*
 * Reads pair numbers from layer headers of the form "D<n>/...", giving 0 for headers that are not
 * pairs, have no digits or overflow.
 */
#include "document/layer_ids.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(LayerIds, PairNumbers) {
  EXPECT_EQ(PairNumber("D2/top/E"), 2);
  EXPECT_EQ(PairNumber("D12/btm"), 12);
  EXPECT_EQ(PairNumber("S"), 0);
  EXPECT_EQ(PairNumber("D/top"), 0);
  // A number too large to hold gives 0 rather than a wrapped value.
  EXPECT_EQ(PairNumber("D99999999999999999999/top"), 0);

  ComponentTable table(TableId::SK1);
  for (const char* header : {"D3/btm", "S", "D1/top", "D3/top", "D1/btm"}) {
    table.ensureColumnAtCounter();
    table.grid.setCell(table.c_avail++, 0, header);
  }
  // Written past c_avail, so this header lies outside the used columns and must not be counted.
  table.grid.setCell(table.c_avail + 1, 0, "D7/top");  // beyond the used columns
  // Each pair number appears once, in ascending order, although pair 3's halves come first.
  EXPECT_EQ(PairNumbers(table), (std::vector<int>{1, 3}));
  // Column 4 holds "D3/top", so it matches pair 3 with "/top" but not with "/btm".
  EXPECT_TRUE(IsPairLayer(table, 4, 3, "/top"));
  EXPECT_FALSE(IsPairLayer(table, 4, 3, "/btm"));
}

}  // namespace
}  // namespace corvane
