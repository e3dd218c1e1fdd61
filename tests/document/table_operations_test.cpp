/*
 * Tests column operations on ComponentTable, whose c_avail counter names the next free column:
 * column 0 holds labels and row 0 the column headers. Add mimics the Add command by writing at the
 * counter and then raising it, so the delete, replicate and paste tests begin from filled columns
 * 1 up to c_avail - 1. The copy tests check the clipboard text format and how far CopyAll reaches.
 */
#include "document/table_operations.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Adds a column as the Add command does: the list at the counter, counter + 1.
void Add(ComponentTable& table, const std::vector<std::string>& rows) {
  // A fresh table's counter is 1, so the first Add fills column 1.
  WriteListIntoColumn(table.grid, table.c_avail, rows);
  ++table.c_avail;
}

std::vector<std::string> Row(const ComponentTable& table, int row) {
  std::vector<std::string> texts;
  // Includes column 0, so index 0 of the result is the label column.
  for (int column = 0; column < table.grid.columnCount(); ++column)
    texts.push_back(table.grid.cell(column, row));
  return texts;
}

TEST(WriteListIntoColumn, BlankForEmptyTextsAndDropsSurplus) {
  StringGrid grid(3, 4);
  grid.setCell(1, 3, "old");
  // Three texts fill rows 0 to 2; the empty text is stored as a single blank so the cell counts as
  // filled.
  WriteListIntoColumn(grid, 1, {"S", "", "x"});
  EXPECT_EQ(grid.cell(1, 1), " ");
  EXPECT_EQ(grid.cell(1, 3), "");  // the column was emptied first
  // Six texts into four rows: the last two are dropped and the grid does not grow.
  WriteListIntoColumn(grid, 2, {"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(grid.cell(2, 3), "d");
  EXPECT_EQ(grid.rowCount(), 4);
}

TEST(DeleteColumn, MiddleColumnMovesTheRestLeftAndRenumbers) {
  ComponentTable table(TableId::dust1);
  Add(table, {"1", "A", "10"});
  Add(table, {"2", "B", "20"});
  Add(table, {"3", "C", "30"});
  EXPECT_EQ(DeleteQuestion(table, 2), "Delete B?");
  ASSERT_TRUE(DeleteColumn(table, 2));
  EXPECT_EQ(table.c_avail, 3);
  // With columns 1 to 3 used, deleting column 2 moves C into column 2, empties column 3 and lowers
  // the counter from 4 to 3.
  EXPECT_EQ(Row(table, 1),
            (std::vector<std::string>{"", "A", "C", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(table.grid.cell(2, 2), "30");
  // Headers are rewritten as column numbers, so the emptied column 3 still shows "3".
  EXPECT_EQ(Row(table, 0)[2], "2");
  EXPECT_EQ(Row(table, 0)[3], "3");
}

TEST(DeleteColumn, OnlyColumnLeavesAnEmptyNumberedTable) {
  ComponentTable table(TableId::SK2);
  Add(table, {"1", "Glass", "L"});
  ASSERT_TRUE(DeleteColumn(table, 1));
  EXPECT_EQ(table.c_avail, 1);
  for (int column = 1; column < table.grid.columnCount(); ++column) {
    EXPECT_EQ(table.grid.cell(column, 0), std::to_string(column));
    EXPECT_EQ(table.grid.cell(column, 1), "");
  }
}

TEST(DeleteColumn, DoesNothingOutsideTheUsedColumns) {
  ComponentTable table(TableId::Src0);
  Add(table, {"1", "Spray"});
  // Column 0 is the label column and column 2 equals the counter, so both lie outside the used
  // columns and nothing changes.
  EXPECT_FALSE(DeleteColumn(table, 0));
  EXPECT_FALSE(DeleteColumn(table, 2));
  EXPECT_EQ(table.c_avail, 2);
}

TEST(DeleteColumn, PartnerOfADeletedLayerBecomesSingle) {
  ComponentTable table(TableId::KD);
  Add(table, {"D1/btm", "Board"});
  Add(table, {"S", "Floor"});
  Add(table, {"D1/top/E", "Sealant"});
  Add(table, {"D10/top", "Paint"});
  Add(table, {"D10/btm", "Plaster"});
  // Deleting "D1/top/E" in column 3 turns its partner "D1/btm" in column 1 into "S"; columns 4 and
  // 5 move left, and the emptied column 5 gets its number.
  ASSERT_TRUE(DeleteColumn(table, 3));
  // Pair 10 shares the first characters "D1" with pair 1 but stays a pair.
  std::vector<std::string> headers = Row(table, 0);
  EXPECT_EQ(std::vector<std::string>(headers.begin() + 1, headers.begin() + 6),
            (std::vector<std::string>{"S", "S", "D10/top", "D10/btm", "5"}));
}

TEST(ReplicateColumn, AppendsXUntilTheNameIsFree) {
  ComponentTable table(TableId::dust1);
  Add(table, {"1", "Dust A", "50"});
  ASSERT_TRUE(ReplicateColumn(table, 1));
  ASSERT_TRUE(ReplicateColumn(table, 1));
  EXPECT_EQ(table.c_avail, 4);
  // Each copy takes the row-1 name and adds "x" until no used column holds that name.
  EXPECT_EQ(table.name(2), "Dust Ax");
  EXPECT_EQ(table.name(3), "Dust Axx");
  EXPECT_EQ(table.grid.cell(3, 2), "50");
  EXPECT_EQ(table.grid.cell(3, 0), "1");  // the header of the copied column

  ComponentTable cased(TableId::APM1);
  Add(cased, {"1", "Soot"});
  Add(cased, {"2", "SOOTX"});
  ASSERT_TRUE(ReplicateColumn(cased, 1));
  // The name comparison ignores case: "Sootx" clashes with "SOOTX", so the copy becomes "Sootxx".
  EXPECT_EQ(cased.name(3), "Sootxx");
}

TEST(ReplicateColumn, NamelessColumnIsNotCopiedAndTablesGrow) {
  ComponentTable table(TableId::APM2);
  // Column 1 has no name yet, so there is nothing to copy.
  EXPECT_FALSE(ReplicateColumn(table, 1));
  Add(table, {"1", "Soot"});
  for (int copy = 0; copy < 12; ++copy)
    ASSERT_TRUE(ReplicateColumn(table, 1));
  EXPECT_EQ(table.c_avail, 14);
  EXPECT_EQ(table.name(13), "Soot" + std::string(12, 'x'));
  // Twelve copies reach column 13 while the row count stays at 14.
  EXPECT_EQ(table.grid.rowCount(), 14);
}

TEST(Copy, SelectionIsTabDelimitedWithCrLf) {
  StringGrid grid(4, 3);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 3; ++row)
      grid.setCell(column, row, std::to_string(column) + std::to_string(row));
  // The four arguments give the first and last column and row, both inclusive; cells are joined by
  // tabs and every row, the last included, ends with CR LF.
  EXPECT_EQ(CopySelection(grid, 1, 1, 3, 2), "11\t21\t31\r\n12\t22\t32\r\n");
}

TEST(Copy, AllStopsAtTheLastLabelAndTheLastNamedColumn) {
  StringGrid grid(5, 5);
  std::string text;
  EXPECT_EQ(CopyAll(grid, text).text(), "No data to copy.");
  EXPECT_EQ(text, "");
  grid.setCell(0, 0, "t");
  grid.setCell(1, 0, "Air");
  grid.setCell(2, 1, "x");
  grid.setCell(0, 1, "0.000");
  grid.setCell(0, 2, "1.000");
  grid.setCell(1, 2, "5");
  grid.setCell(4, 4, "beyond");
  ASSERT_TRUE(CopyAll(grid, text).ok());
  // Rows run to the last filled cell of column 0 (row 2) and columns to the last filled cell of
  // row 1 (column 2), giving 3 by 3 cells; "beyond" at (4,4) lies outside both.
  EXPECT_EQ(text, "t\tAir\t\r\n0.000\t\tx\r\n1.000\t5\t\r\n");
}

TEST(ColumnPaste, FillsRowsFromTheFirstAndKeepsTheRest) {
  StringGrid grid(2, 12);
  for (int row = 1; row <= 10; ++row)
    grid.setCell(1, row, "old");
  // Each line fills the next row starting at row 1, a tab ends the value ("2\t9" gives "2"), and
  // rows past the pasted lines keep "old".
  ColumnPaste("1\r\n2\t9\r\n3\r\n", grid, 1, 1, 10);
  EXPECT_EQ(grid.cell(1, 2), "2");
  EXPECT_EQ(grid.cell(1, 3), "3");
  EXPECT_EQ(grid.cell(1, 4), "old");

  std::string twelve;
  for (int line = 1; line <= 12; ++line)
    twelve += "v" + std::to_string(line) + "\r\n";
  ColumnPaste(twelve, grid, 1, 1, 10);
  EXPECT_EQ(grid.cell(1, 10), "v10");
  EXPECT_EQ(grid.cell(1, 11), "");

  // A single value without a line break replaces row 1 only.
  ColumnPaste("42", grid, 1, 1, 10);
  EXPECT_EQ(grid.cell(1, 1), "42");
  EXPECT_EQ(grid.cell(1, 2), "v2");
}

TEST(FilledRowCount, LargestColumnCountWithoutSkippingGaps) {
  StringGrid grid(3, 6);
  for (int row = 1; row <= 3; ++row) {
    grid.setCell(0, row, "0");
    grid.setCell(2, row, "1");
  }
  grid.setCell(1, 1, "5");
  grid.setCell(1, 2, " ");
  grid.setCell(1, 5, "9");
  // Columns 0 and 2 fill rows 1 to 3; column 1 stops at its empty row 3, so the "9" in row 5 never
  // counts and the largest count is 3.
  EXPECT_EQ(FilledRowCount(grid), 3);
  EXPECT_EQ(FilledRowCount(StringGrid(3, 6)), 0);
}

}  // namespace
}  // namespace corvane
