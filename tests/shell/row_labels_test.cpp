/*
 * Tests loading row labels from param-list text files into column 0 of the table grids. LabelSet
 * writes one file per table kind, whose lines name the set, grid and row, so a test can see which
 * file and line filled a cell. LoadRowLabels loads the tables until a file is missing, numbering
 * column headers and resetting c_avail as it goes. ReplaceRowLabels swaps only the labels and
 * leaves the model's data and file bytes as they were.
 */
#include "shell/row_labels.h"

#include <gtest/gtest.h>

#include "document/model_file.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

class RowLabelsTest : public TemporaryFolderTest {
 protected:
  // A label set whose files say which set and row each label belongs to.
  fs::path LabelSet(const std::string& name) {
    for (const TableKind& kind : TableKinds()) {
      std::string text;
      for (int row = 0; row < kind.rowCount; ++row)
        text += name + " " + kind.gridName + " " + std::to_string(row) + "\r\n";
      Write(name + "/" + kind.paramListFile, text);
    }
    return folder_ / name;
  }
};

// Line n fills the label at row n. Rows beyond the file are emptied, and lines beyond the grid's
// rows are ignored. Latin-1 and UTF-16 text with a byte-order mark are stored as UTF-8.
TEST_F(RowLabelsTest, LinesFillColumnZeroFromTheTop) {
  StringGrid grid(3, 4);
  grid.setCell(0, 3, "old label");
  ASSERT_TRUE(LoadParamList(Write("short.txt", "Name\r\n\r\nArea (m\xB2)\r\n"), grid).ok());
  EXPECT_EQ(grid.cell(0, 0), "Name");
  // An empty line becomes a single space, so the row still has a label.
  EXPECT_EQ(grid.cell(0, 1), " ");  // an empty line keeps its row
  EXPECT_EQ(grid.cell(0, 2), "Area (m\xC2\xB2)");
  // The file has three lines, so the old fourth label is cleared.
  EXPECT_EQ(grid.cell(0, 3), "");

  ASSERT_TRUE(LoadParamList(Write("long.txt", "a\nb\nc\nd\ne\nf\n"), grid).ok());
  EXPECT_EQ(grid.cell(0, 3), "d");
  // Six lines don't grow the four-row grid.
  EXPECT_EQ(grid.rowCount(), 4);

  // The length is given because the UTF-16 text contains NUL bytes.
  ASSERT_TRUE(LoadParamList(Write("utf16.txt", std::string("\xFF\xFEm\0\xB3\0", 6)), grid).ok());
  EXPECT_EQ(grid.cell(0, 0), "m\xC2\xB3");
  EXPECT_FALSE(LoadParamList(folder_ / "none.txt", grid).ok());
}

TEST_F(RowLabelsTest, LoadingLabelsNumbersHeadersAndResetsCounters) {
  ModelDocument document;
  // The preset counter and header show that loading resets both.
  document.table(TableId::dust1).c_avail = 3;
  document.table(TableId::KD).grid.setCell(1, 0, "S");
  ASSERT_TRUE(LoadRowLabels(document, LabelSet("sub0")).ok());
  EXPECT_EQ(document.table(TableId::APM3).grid.cell(0, 13), "sub0 Grid_APM3 13");
  EXPECT_EQ(document.table(TableId::KD).grid.cell(1, 0), "1");
  EXPECT_EQ(document.table(TableId::dust1).c_avail, 1);
  // Grid_NN gets its fixed column captions as well.
  EXPECT_EQ(document.Grid_NN.cell(2, 0), "Ventilation rate (1/h)");
}

// Loading stops at the first missing file with the reinstall message. Tables before it are already
// loaded and reset, while tables after it keep their old counter and have no labels.
TEST_F(RowLabelsTest, MissingFileStopsTheLoadAtThatTable) {
  fs::path labels = LabelSet("broken");
  fs::remove(labels / "ParamList_KaKd.txt");
  ModelDocument document;
  document.table(TableId::SK1).c_avail = 2;
  document.table(TableId::dust1).c_avail = 4;
  EXPECT_EQ(LoadRowLabels(document, labels).text(),
            "FATAL ERROR: Missing system file(s). Re-installation is needed.");
  EXPECT_EQ(document.table(TableId::SK1).c_avail, 1);    // loaded before the missing file
  EXPECT_EQ(document.table(TableId::dust1).c_avail, 4);  // not reached
  EXPECT_EQ(document.table(TableId::dust1).grid.cell(0, 1), "");
}

TEST_F(RowLabelsTest, ChangingTheLabelSetKeepsTheModel) {
  ModelDocument document;
  ASSERT_TRUE(LoadRowLabels(document, LabelSet("sub0")).ok());
  ComponentTable& kd = document.table(TableId::KD);
  kd.grid.setCell(1, 0, "D1/top");
  kd.grid.setCell(1, 1, "Sealant");
  kd.grid.setCell(2, 0, "D1/btm");
  kd.c_avail = 3;
  // The model's file bytes are taken before the labels are swapped.
  std::string before = ModelFileBytes(document);

  ASSERT_TRUE(ReplaceRowLabels(document, LabelSet("sub1")).ok());
  EXPECT_EQ(kd.grid.cell(0, 2), "sub1 Grid_KD 2");
  EXPECT_EQ(kd.grid.cell(1, 0), "D1/top");
  EXPECT_EQ(kd.c_avail, 3);
  // Identical bytes show that the row labels aren't part of the saved model.
  EXPECT_EQ(ModelFileBytes(document), before);
}

}  // namespace
}  // namespace corvane
