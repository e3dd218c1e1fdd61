/*
 * Tests grouping two single diffusional layers into a numbered double layer. Load_KD_Names lists
 * the single layers for the choice boxes, CheckGrouping validates a pick, GatherPair builds the
 * two layers from it, and RecordPair writes them back. Row 0 of each column then reads "D<n>/top"
 * or "D<n>/btm", with "/E" for an encapsulant top. NextPairNumber gives the lowest pair number not
 * in use, so a number freed by deletion is used again.
 */
#include "editors/double_layer.h"

#include <gtest/gtest.h>

#include "document/table_operations.h"

namespace corvane {
namespace {

// A diffusional table of single layers with the given names.
ComponentTable Singles(std::vector<std::string> names) {
  // Each layer fills the column at c_avail, so layer A lands in column 1, as the checks below read
  // it.
  ComponentTable table(TableId::KD);
  for (const std::string& name : names) {
    table.ensureColumnAtCounter();
    // Row 0 "S" marks a single layer; row 8 holds the encapsulation time, here "n.a.".
    WriteListIntoColumn(table.grid, table.c_avail, {"S", name, "10", "", "", "", "", "", "n.a."});
    ++table.c_avail;
  }
  return table;
}

// Groups the layers at two list entries, as an accepted dialog does.
void Group(ComponentTable& table, int top, int bottom, bool encapsulant = false,
           std::string time = "") {
  // The list is reloaded on each call because list positions shift once layers are grouped.
  LayerChoices choices = Load_KD_Names(table);
  GroupingChoice choice{top, bottom, encapsulant, time};
  // ASSERT in a void helper stops only the helper, not the calling test.
  ASSERT_TRUE(CheckGrouping(choices, choice).ok());
  auto [topLayer, bottomLayer] = GatherPair(choices, choice);
  RecordPair(table, topLayer, bottomLayer);
}

TEST(DoubleLayer, PairsAreNumberedAndGroupedLayersLeaveTheLists) {
  ComponentTable table = Singles({"A", "B", "C", "D"});
  LayerChoices choices = Load_KD_Names(table);
  // Entry 0 is the kSelectEntry placeholder, so list position k is the k-th single layer.
  EXPECT_EQ(choices.names, (std::vector<std::string>{kSelectEntry, "A", "B", "C", "D"}));
  Group(table, 1, 2);
  EXPECT_EQ(table.grid.cell(1, 0), "D1/top");
  EXPECT_EQ(table.grid.cell(2, 0), "D1/btm");
  EXPECT_EQ(table.grid.cell(1, 8), "n.a.");

  choices = Load_KD_Names(table);
  EXPECT_EQ(choices.names, (std::vector<std::string>{kSelectEntry, "C", "D"}));
  // columns maps each list entry to its table column, with 0 for the placeholder; A and B have
  // left the list.
  EXPECT_EQ(choices.columns, (std::vector<int>{0, 3, 4}));
  Group(table, 2, 1, true, "100");  // D over C, D an encapsulant
  EXPECT_EQ(table.grid.cell(4, 0), "D2/top/E");
  // The encapsulation time is written to row 8 of the top layer's column.
  EXPECT_EQ(table.grid.cell(4, 8), "100");
  EXPECT_EQ(table.grid.cell(3, 0), "D2/btm");
  // Grouping a second pair leaves the marks of pair 1 untouched.
  EXPECT_EQ(table.grid.cell(1, 0), "D1/top");
}

TEST(DoubleLayer, ANumberFreedByDeletionIsUsedAgainBeforeAnyHigherOne) {
  ComponentTable table = Singles({"A", "B", "C", "D", "E", "F"});
  Group(table, 1, 2);                   // D1: A, B
  Group(table, 1, 2);                   // D2: C, D
  // Deleting one layer of a pair makes its partner single again ("S").
  ASSERT_TRUE(DeleteColumn(table, 1));  // A goes; B is single again
  EXPECT_EQ(table.grid.cell(1, 0), "S");
  // Two "D" marks remain (pair 2), so counting them would give 2 again; the
  // free number 1 is given instead.
  EXPECT_EQ(NextPairNumber(table), 1);
  LayerChoices choices = Load_KD_Names(table);
  // Deletion shifts later columns left: B is now column 1, C and D columns 2 and 3, E and F
  // columns 4 and 5.
  ASSERT_EQ(choices.names, (std::vector<std::string>{kSelectEntry, "B", "E", "F"}));
  Group(table, 2, 3);
  EXPECT_EQ(table.grid.cell(4, 0), "D1/top");
  EXPECT_EQ(table.grid.cell(5, 0), "D1/btm");
  EXPECT_EQ(table.grid.cell(2, 0), "D2/top");
  // With numbers 1 and 2 both in use, the next pair gets 3.
  EXPECT_EQ(NextPairNumber(table), 3);
}

TEST(DoubleLayer, OkRefusesUnpickedOrEqualLayersAndABadEncapsulationTime) {
  ComponentTable table = Singles({"A", "Same", "Same"});
  LayerChoices choices = Load_KD_Names(table);
  struct Case {
    GroupingChoice choice;
    const char* message;
    const char* control;
  } cases[] = {
      {{0, 0, false, ""}, kSameLayers, "CB_top"},
      {{1, 0, false, ""}, kSameLayers, "CB_bottom"},
      {{0, 1, false, ""}, kSameLayers, "CB_top"},
      {{1, 1, false, ""}, kSameLayers, "CB_bottom"},
      {{2, 3, false, ""}, kSameLayers, "CB_bottom"},  // two layers with one name
      {{1, 2, true, ""}, "Missing input value", "Edit1"},
      {{1, 2, true, "-3"}, "Invalid input value (-3)", "Edit1"},
  };
  for (const Case& c : cases) {
    // An unpicked top box is reported on CB_top; any other unpicked or repeated choice, including
    // two layers sharing one name, is reported on CB_bottom.
    CheckOutcome outcome = CheckGrouping(choices, c.choice);
    EXPECT_EQ(outcome.status.text(), c.message) << c.choice.top << "/" << c.choice.bottom;
    EXPECT_EQ(outcome.location.control, c.control) << c.choice.top << "/" << c.choice.bottom;
  }
  // "0" is accepted as a time, and with the box unticked the time text is not checked at all.
  EXPECT_TRUE(CheckGrouping(choices, {1, 2, true, "0"}).ok());
  EXPECT_TRUE(CheckGrouping(choices, {1, 2, false, "not checked"}).ok());
}

}  // namespace
}  // namespace corvane
