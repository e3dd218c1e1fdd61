/*
 * Tests the table commands on component tables, the ventilation table and plain grids.
 * ScriptedPrompts takes the place of the dialogs: each question takes the next queued answer, and
 * the recorded questions and messages are checked afterwards. Layer builds the texts of one
 * diffusional column, and AddDiffusionalColumn places each new column after the ones already used.
 */
#include "shell/table_commands.h"

#include <gtest/gtest.h>

#include "document/table_operations.h"
#include "shell/scripted_prompts.h"

namespace corvane {
namespace {

// Nine leading texts are padded with "0" up to 19, so the column fills rows 0 to 18, with row 0
// "S" and row 1 the name. A table row 19 exists but stays empty, as the first test checks.
std::vector<std::string> Layer(const std::string& name) {
  std::vector<std::string> texts{"S", name, "1", "0.01", "1000", "1e-10", "3", "Top", "n.a."};
  texts.resize(19, "0");
  return texts;
}

// Column 0 holds no layer, so two added layers land in columns 1 and 2 and c_avail reaches 3.
// Deleting Floor with Yes leaves a single layer, which disables the group again.
TEST(TableCommands, AddingDiffusionalLayersEnablesGroupFromTheSecond) {
  ComponentTable table(TableId::KD);
  EXPECT_FALSE(GroupEnabled(table));
  AddDiffusionalColumn(table, Layer("Floor"));
  EXPECT_FALSE(GroupEnabled(table));
  AddDiffusionalColumn(table, Layer("Wall"));
  EXPECT_TRUE(GroupEnabled(table));
  EXPECT_EQ(table.c_avail, 3);
  EXPECT_EQ(table.grid.cell(2, 0), "S");
  EXPECT_EQ(table.grid.cell(2, 1), "Wall");
  EXPECT_EQ(table.grid.cell(2, 18), "0");
  EXPECT_EQ(table.grid.cell(2, 19), "");  // the unused last row stays empty

  // The question is built from the name in the column's row 1, here "Delete Floor?".
  ScriptedPrompts prompts;
  prompts.answers = {Answer::Yes};
  EXPECT_TRUE(DeleteWithQuestion(table, 1, prompts));
  EXPECT_FALSE(GroupEnabled(table));
  EXPECT_EQ(prompts.questions, std::vector<std::string>{"Delete Floor?"});
}

// Twelve added layers fill columns 1 to 12, more than the table starts with, so the grid must grow
// and c_avail ends at 13.
TEST(TableCommands, ColumnsBeyondTheShownOnesAreAddedAsNeeded) {
  ComponentTable table(TableId::KD);
  for (int n = 1; n <= 12; ++n)
    AddDiffusionalColumn(table, Layer("L" + std::to_string(n)));
  EXPECT_EQ(table.c_avail, 13);
  EXPECT_EQ(table.name(12), "L12");
  EXPECT_EQ(DiffusionalTransferLists(table, 12).head[1], "L12");
}

// The head holds rows 0 to 8, which are the nine leading texts. The concentrations hold rows 9 to
// 19, so index 0 is texts[9] = "5" and index 9 is row 18 = texts[18] = "7".
TEST(TableCommands, TransferListsSplitAfterRowEight) {
  ComponentTable table(TableId::SK1);
  std::vector<std::string> texts = Layer("Wall");
  texts[9] = "5";
  texts[18] = "7";
  AddDiffusionalColumn(table, texts);
  DiffusionalTransfer transfer = DiffusionalTransferLists(table, 1);
  EXPECT_EQ(transfer.head, std::vector<std::string>(texts.begin(), texts.begin() + 9));
  ASSERT_EQ(transfer.concentrations.size(), 11u);  // rows 9 .. 19
  EXPECT_EQ(transfer.concentrations.front(), "5");
  EXPECT_EQ(transfer.concentrations[9], "7");
}

// Column 0 and column 2, past the only used column 1, are refused without any question being
// asked. A No answer leaves the layer in place, so c_avail stays at 2.
TEST(TableCommands, DeleteDoesNothingWithoutAUsedColumnOrWithoutYes) {
  ComponentTable table(TableId::KD);
  AddDiffusionalColumn(table, Layer("Floor"));
  ScriptedPrompts prompts;
  EXPECT_FALSE(DeleteWithQuestion(table, 0, prompts));
  EXPECT_FALSE(DeleteWithQuestion(table, 2, prompts));
  EXPECT_TRUE(prompts.questions.empty());
  prompts.answers = {Answer::No};
  EXPECT_FALSE(DeleteWithQuestion(table, 1, prompts));
  EXPECT_EQ(table.c_avail, 2);
}

// The answers are taken in order: No keeps the value at (2, 5) and returns false, then Yes empties
// every data row and leaves the header text in row 0.
TEST(TableCommands, ClearVentilationTableKeepsTheHeadersAndOnlyOnYes) {
  ModelDocument document;
  document.Grid_NN.setCell(0, 1, "0");
  document.Grid_NN.setCell(2, 5, "3");
  ScriptedPrompts prompts;
  prompts.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(ClearVentilationTable(document.Grid_NN, prompts));
  EXPECT_EQ(document.Grid_NN.cell(2, 5), "3");
  EXPECT_TRUE(ClearVentilationTable(document.Grid_NN, prompts));
  EXPECT_EQ(FilledRowCount(document.Grid_NN), 0);
  EXPECT_EQ(document.Grid_NN.cell(1, 0), "End time (h)");
  EXPECT_EQ(prompts.questions.back(), kClearVentilationQuestion);
}

// An empty 1 by 2 grid copies to "" and shows one message. A filled grid copies as tab-separated
// cells, each row ending in CRLF, and shows no further message, so the count stays at 1.
TEST(TableCommands, CopyAllOfAnEmptyTableSaysSo) {
  StringGrid empty(1, 2);
  ScriptedPrompts prompts;
  EXPECT_EQ(CopyAllWithMessage(empty, prompts), "");
  EXPECT_EQ(prompts.messages, std::vector<std::string>{"No data to copy."});
  StringGrid filled(2, 3);
  filled.setCell(0, 0, "time");
  filled.setCell(1, 0, "Air");
  filled.setCell(0, 1, "(h)");
  filled.setCell(1, 1, "(ug/m3)");
  EXPECT_EQ(CopyAllWithMessage(filled, prompts), "time\tAir\r\n(h)\t(ug/m3)\r\n");
  EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
}  // namespace corvane
