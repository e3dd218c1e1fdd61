#include "editors/column_checks.h"

#include <gtest/gtest.h>

#include "document/table_operations.h"
#include "editors/component_editors.h"

namespace corvane {
namespace {

// Column `1` of a table holding `texts` in rows 1 .. n.
ComponentTable TableWith(TableId id, const std::vector<std::string>& texts) {
  ComponentTable table(id);
  table.ensureColumnAtCounter();
  std::vector<std::string> rows = texts;
  rows.insert(rows.begin(), "1");
  WriteListIntoColumn(table.grid, 1, rows);
  table.c_avail = 2;
  return table;
}

// The table row of the field an editor's fault names; -1 for none.
int RowOfControl(const ColumnEditorLayout& layout, const std::string& control) {
  for (std::size_t field = 0; field < layout.rows.size(); ++field)
    if (layout.rows[field].control == control) return kNameRow + static_cast<int>(field);
  return -1;
}

// The compile checks a column from the table's cells, the editor from its
// fields; both read the rules of the table's description. With an entry picked
// in every list, they find the same first fault at the same row, whichever
// row holds a bad value, in every case of the lists (Freundlich rows, pulse
// times and diffusion coefficients checked or not).
TEST(ColumnChecks, CompileAndEditorFindTheSameFault) {
  struct Column {
    TableId table;
    std::vector<std::string> texts;
  };
  const Column columns[] = {
      {TableId::SK2, {"Glass", "Freundlich", "10", "0.5", "0", "0", "2", "1"}},
      {TableId::SK2, {"Glass", "Langmuir", "10", "0.5", "0", "0", "n.a.", "n.a."}},
      {TableId::dust1, {"House dust", "10", "1e9", "1e-12", "3", "0", "1.2", "0"}},
      {TableId::dust2, {"Fibres", "Freundlich", "10", "0.5", "0", "0", "1.2", "1e6", "2", "0"}},
      {TableId::dust2, {"Fibres", "Langmuir", "10", "0.5", "0", "0", "1.2", "1e6", "", ""}},
      {TableId::APM1,
       {"Soot", "Pulse", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2", "0"}},
      {TableId::APM1,
       {"Soot", "Constant", "0.1", "1e9", "0", "1e10", "1e-12", "1.2", "3", "0.2", "n.a."}},
      {TableId::APM2,
       {"Salt", "Freundlich", "Pulse", "0.5", "1e9", "0", "0.5", "0.1", "2", "0.2", "1", "1",
        "0.5"}},
      {TableId::APM2,
       {"Salt", "Langmuir", "Constant", "0.5", "1e9", "0", "0.5", "0.1", "2", "0.2", "", "", ""}},
      {TableId::APM3,
       {"Oil drop", "Pulse", "2", "0.5", "1e8", "0", "1e10", "1e-9", "0.9", "2", "3", "0.2", "4"}},
  };
  const char* const badTexts[] = {"", "x", "n.a.", "-1", "0", "1.5"};
  for (const Column& column : columns) {
    const ColumnEditorLayout& layout = *ColumnEditorFor(column.table);
    for (std::size_t field = 0; field < column.texts.size(); ++field) {
      if (layout.rows[field].isList()) continue;
      for (const char* bad : badTexts) {
        std::vector<std::string> texts = column.texts;
        texts[field] = bad;
        const ColumnFault compiled = CheckColumnAsEditor(TableWith(column.table, texts), 1);
        const CheckOutcome edited = CheckColumnFields(layout, FieldsFromColumnTexts(layout, texts));
        const std::string what = std::string(KindOf(column.table).gridName) + " " + texts[1] +
                                 " row " + std::to_string(kNameRow + field) + " \"" + bad + "\"";
        if (edited.ok()) {
          EXPECT_TRUE(compiled.ok()) << what << ": " << compiled.message;
          continue;
        }
        EXPECT_EQ(compiled.message, edited.status.text()) << what;
        EXPECT_EQ(compiled.row, RowOfControl(layout, edited.location.control)) << what;
      }
    }
  }
}

}  // namespace
}  // namespace corvane
