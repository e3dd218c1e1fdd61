/*
 * Tests the diffusional source/sink editor through its plain functions. CheckDiffusionalFields
 * validates a DiffusionalFields set and reports the first failing message, with the control and
 * grid row to focus. GatherDiffusionalTexts turns accepted fields into the 19 texts of a table
 * column, and FieldsFromColumn fills fields from such a column. The concentration grid can be made
 * uniform from its first cell, pasted line by line, or cleared. CaptionsFor picks the labels from
 * the kind letter, the editor mode and the display mode.
 */
#include "editors/diffusional_editor.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A field set that passes every check with kind 'S'; each case below breaks exactly one thing in a
// fresh copy of it.
DiffusionalFields Valid() {
  DiffusionalFields fields;
  // Edit[0] is the name, Edit[1] the area, Edit[2] the thickness and Edit[4] the diffusion
  // coefficient, as the cases below show.
  fields.Edit = {"Floor", "20", "0.002", "1e9", "1e-10", "3.6"};
  return fields;
}

TEST(DiffusionalEditor, OkChecksTheFieldsInOrder) {
  struct Case {
    const char* what;
    void (*change)(DiffusionalFields&);
    // The kind letter passed to the check; it decides whether the missing-name message speaks of a
    // source or a sink.
    char S_or_N;
    const char* message;
    const char* control;
    // Grid row to focus, or -1 when the fault is in an edit box rather than in Grid_C0.
    int row;
  } cases[] = {
      {"as created", [](DiffusionalFields& f) { f = DiffusionalFields(); }, 'S',
       "Missing source name.", "Edit1", -1},
      {"blank name", [](DiffusionalFields& f) { f.Edit[0] = "  "; }, 'N', "Missing sink name.",
       "Edit1", -1},
      {"no area", [](DiffusionalFields& f) { f.Edit[1] = ""; }, 'S', "Missing input value", "Edit2",
       -1},
      {"text thickness", [](DiffusionalFields& f) { f.Edit[2] = "thin"; }, 'S',
       "\"thin\" is not a number", "Edit3", -1},
      {"zero diffusion", [](DiffusionalFields& f) { f.Edit[4] = "0"; }, 'S',
       "Input value must be greater than zero", "Edit5", -1},
      {"diffusion of 1", [](DiffusionalFields& f) { f.Edit[4] = "1"; }, 'S',
       "The diffusion coefficient is unrealistically large (1.000E+00)", "Edit5", -1},
      {"diffusion of 1.5", [](DiffusionalFields& f) { f.Edit[4] = " 1.5 "; }, 'S',
       "The diffusion coefficient is unrealistically large (1.500E+00)", "Edit5", -1},
      {"negative slice", [](DiffusionalFields& f) { f.Grid_C0.setCell(1, 4, "-1"); }, 'S',
       "Initial concentrations: Invalid input value (-1)", "Grid_C0", 4},
      {"empty slice", [](DiffusionalFields& f) { f.Grid_C0.setCell(1, 10, ""); }, 'S',
       "Initial concentrations: Missing input value", "Grid_C0", 10},
      {"ticked, no time",
       [](DiffusionalFields& f) {
         // Ticking the box makes Edit_tt required; while the box is clear the time is neither
         // checked nor returned.
         f.CheckBox1 = true;
         f.Edit_tt = "";
       },
       'S', "Missing input value", "Edit_tt", -1},
  };
  for (const Case& c : cases) {
    DiffusionalFields fields = Valid();
    c.change(fields);
    CheckOutcome outcome = CheckDiffusionalFields(fields, c.S_or_N);
    // c.what is streamed so that a failing case is named in the test output.
    EXPECT_EQ(outcome.status.text(), c.message) << c.what;
    EXPECT_EQ(outcome.location.control, c.control) << c.what;
    EXPECT_EQ(outcome.location.row, c.row) << c.what;
  }
}

// Accepted texts go out untrimmed: the name keeps its spaces.
TEST(DiffusionalEditor, AcceptedTextsAreReturnedAsTyped) {
  DiffusionalFields fields = Valid();
  fields.Edit[0] = " Floor ";
  fields.Edit[4] = "0.5";
  fields.Edit_tt = "whatever";  // not checked, and not returned, while the box is clear
  // Sides index 2 comes out as "Both sides" at texts[7].
  fields.CB_sides = 2;
  fields.Grid_C0.setCell(1, 1, "7");
  ASSERT_TRUE(CheckDiffusionalFields(fields, 'S').ok());
  std::vector<std::string> texts = GatherDiffusionalTexts(fields);
  // The 19 entries are the kind letter, the six Edit texts (1..6), the sides text (7), the removal
  // time (8) and the ten slice concentrations (9..18); untouched slices keep the default "0".
  ASSERT_EQ(texts.size(), 19u);
  EXPECT_EQ(texts[0], "S");
  EXPECT_EQ(texts[1], " Floor ");
  EXPECT_EQ(texts[7], "Both sides");
  // With CheckBox1 clear the time goes out as "n.a.", whatever Edit_tt holds.
  EXPECT_EQ(texts[8], "n.a.");
  EXPECT_EQ(texts[9], "7");
  EXPECT_EQ(texts[18], "0");
}

// The head holds the ID, six edit texts, the sides text and the time; the slices fill Grid_C0
// column 1 from row 1, so slice text 10 lands in row 10.
TEST(DiffusionalEditor, ViewEditFillsTheFieldsFromTheColumn) {
  std::vector<std::string> head{"D1/top/E", "Paint", "20",          "1e-4", "1e3",
                                "1e-12",    "3",     "Bottom only", "12"};
  std::vector<std::string> slices{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", " "};
  DiffusionalFields fields = FieldsFromColumn(head, slices);
  EXPECT_EQ(fields.internalId, "D1/top/E");
  EXPECT_EQ(fields.Edit[0], "Paint");
  EXPECT_EQ(fields.Edit[5], "3");
  // "Bottom only" maps to index 1 through SidesIndex.
  EXPECT_EQ(fields.CB_sides, 1);
  // A time other than "n.a." ticks the box.
  EXPECT_TRUE(fields.CheckBox1);
  EXPECT_EQ(fields.Edit_tt, "12");
  EXPECT_EQ(fields.Grid_C0.cell(1, 10), "10");
  EXPECT_EQ(GatherDiffusionalTexts(fields)[0], "D1/top/E");  // the grouped ID is kept

  // "n.a." as the time clears the box but is still copied into Edit_tt.
  head[8] = "n.a.";
  fields = FieldsFromColumn(head, slices);
  EXPECT_FALSE(fields.CheckBox1);
  EXPECT_EQ(fields.Edit_tt, "n.a.");
}

TEST(DiffusionalEditor, SidesAreFoundBySubstringInOrder) {
  EXPECT_EQ(SidesIndex("Top"), 0);
  EXPECT_EQ(SidesIndex("Bottom"), 1);
  EXPECT_EQ(SidesIndex("Both sides"), 2);
  EXPECT_EQ(SidesIndex("Neither side"), 3);
  // A text holding both "Top" and "Bottom" gives 0, the earlier match.
  EXPECT_EQ(SidesIndex("Top and Bottom"), 0);
  EXPECT_EQ(SidesIndex("sideways"), 0);
}

TEST(DiffusionalEditor, UniformPasteAndClearOfTheConcentrations) {
  DiffusionalFields fields;
  fields.Grid_C0.setCell(1, 1, "5");
  // Copies row 1's value into every slice row, 1 to kSliceCount.
  UniformConcentrations(fields);
  for (int row = 1; row <= kSliceCount; ++row)
    EXPECT_EQ(fields.Grid_C0.cell(1, row), "5");

  // Only the text before the tab lands in column 1 of row 1.
  PasteConcentrations(fields, "1\t9\r\n2\r\n3\r\n");
  EXPECT_EQ(fields.Grid_C0.cell(1, 1), "1");
  EXPECT_EQ(fields.Grid_C0.cell(1, 3), "3");
  EXPECT_EQ(fields.Grid_C0.cell(1, 4), "5");  // below the pasted lines nothing changes

  std::string twelve;
  for (int n = 1; n <= 12; ++n)
    twelve += std::to_string(10 * n) + "\r\n";
  // Twelve lines for ten slice rows: the last two lines are dropped and no row is added, so row 10
  // gets "100" and the grid keeps 11 rows.
  PasteConcentrations(fields, twelve);
  EXPECT_EQ(fields.Grid_C0.cell(1, 10), "100");
  // Row 10 is labelled "Slice 9": the header labels count slices from 0.
  EXPECT_EQ(fields.Grid_C0.cell(0, 10), "Slice 9");  // the header column is untouched
  EXPECT_EQ(fields.Grid_C0.rowCount(), 11);

  ClearConcentrations(fields);
  EXPECT_EQ(fields.Grid_C0.cell(1, 1), "");
  // Row 0 holds the column heading, which clearing keeps.
  EXPECT_EQ(fields.Grid_C0.cell(1, 0), "Concentration (ug/m³)");
}

TEST(DiffusionalEditor, CaptionsFollowKindModeAndDisplayMode) {
  // 'N' gives the sink words, ViewEdit the "View/Edit" caption, and display mode 1 writes units in
  // plain text (m2, ug/m3), while mode 0 uses superscripts (m²).
  DiffusionalCaptions sink = CaptionsFor('N', EditorMode::ViewEdit, "D2/btm", 1);
  EXPECT_EQ(sink.caption, "View/Edit Diffusional Sink");
  EXPECT_EQ(sink.nameLabel, "Sink name");
  EXPECT_EQ(sink.removalLabel, "Sink removal time (h)");
  EXPECT_EQ(sink.internalId, "(Internal ID = D2/btm)");
  EXPECT_EQ(sink.area, "Area (m2)");
  EXPECT_EQ(sink.diffusion, "Solid-phase diffusion coef (m2/h)");
  EXPECT_EQ(sink.concentrationsPanel, "Initial Concentrations (ug/m3)");
  DiffusionalCaptions source = CaptionsFor('S', EditorMode::Add, "S", 0);
  EXPECT_EQ(source.caption, "Add New Diffusional Source");
  EXPECT_EQ(source.area, "Area (m²)");
}

}  // namespace
}  // namespace corvane
