/*
 * Tests the duplicate-name search over row 1 of a component grid and the outcome
 * CheckDuplicateNames builds from it. The search reports the last matching pair found, while the
 * outcome points at the first column holding that name.
 */
#include "document/duplicate_names.h"

#include <gtest/gtest.h>

#include "document/table_operations.h"

namespace corvane {
namespace {

// Writes each name into row 1 of the next free column, advancing c_avail, so the names fill
// columns 1, 2, 3 and so on.
ComponentTable TableNamed(TableId id, const std::vector<std::string>& names) {
  ComponentTable table(id);
  for (const std::string& name : names) {
    table.ensureColumnAtCounter();
    table.grid.setCell(table.c_avail++, 1, name);
  }
  return table;
}

// With x, y, x, y in columns 1 to 4, the pair found last is y. Limiting the search to column 1 or
// to column 2 leaves no pair to find.
TEST(DuplicateNames, SearchReturnsTheLastPairFound) {
  ComponentTable table = TableNamed(TableId::dust1, {"x", "y", "x", "y"});
  EXPECT_EQ(FindDuplicateName(table.grid, 1, 4), "y");
  EXPECT_EQ(FindDuplicateName(table.grid, 1, 1), "");
  EXPECT_EQ(FindDuplicateName(table.grid, 1, 2), "");  // the second x is beyond the data columns
}

// Names differing in case or by a trailing space are not duplicates, and two empty names are not
// reported.
TEST(DuplicateNames, ComparisonIsExact) {
  EXPECT_TRUE(CheckDuplicateNames(TableNamed(TableId::KD, {"Carpet", "carpet"})).ok());
  EXPECT_TRUE(CheckDuplicateNames(TableNamed(TableId::KD, {"Carpet", "Carpet "})).ok());
  EXPECT_TRUE(CheckDuplicateNames(TableNamed(TableId::KD, {"", ""})).ok());
}

TEST(DuplicateNames, CheckPointsAtTheFirstColumnHoldingTheName) {
  ComponentTable table = TableNamed(TableId::dust2, {"Coarse", "Fine", "Medium", "Fine"});
  CheckOutcome outcome = CheckDuplicateNames(table);
  EXPECT_EQ(outcome.status.text(), "Duplicate names found: \"Fine\"");
  // "Fine" is first held by column 2, the second name, so the fault points there at row 1.
  EXPECT_EQ(outcome.location, (FaultLocation{3, 1, "Grid_dust2", 2, 1}));

  // x, y, x, y: the pair found last is y, whose first column is 2.
  outcome = CheckDuplicateNames(TableNamed(TableId::APM3, {"x", "y", "x", "y"}));
  // The same search in the film-particle table is located on page 4, sub-page 2.
  EXPECT_EQ(outcome.location, (FaultLocation{4, 2, "Grid_APM3", 2, 1}));
}

}  // namespace
}  // namespace corvane
