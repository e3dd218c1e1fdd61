#include "editors/column_editor.h"

#include "common/number_format.h"
#include "common/text_encoding.h"
#include "document/number_test.h"
#include "editors/editor_exchange.h"
#include "shell/display_mode.h"

namespace corvane {
namespace {

// The row of the list whose entries hold `entry`; -1 when there is none.
int ListRowWith(const ColumnEditorLayout& layout, const std::string& entry) {
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row)
    for (const std::string& text : layout.rows[row].entries)
      if (text == entry) return row;
  return -1;
}

bool Picked(const ColumnEditorLayout& layout, const ColumnFields& fields, const char* entry) {
  int row = ListRowWith(layout, entry);
  return row >= 0 && layout.rows[row].entries[fields.entry[row]] == entry;
}

bool Unpicked(const ColumnEditorLayout& layout, const ColumnFields& fields, const char* entry) {
  int row = ListRowWith(layout, entry);
  return row >= 0 && fields.entry[row] == 0;
}

int MatchingEntry(const EditorRow& row, const std::string& stored) {
  for (int entry = 0; entry < static_cast<int>(row.entries.size()); ++entry) {
    const std::string& text = row.entries[entry];
    bool unselected = entry == 0 && !row.unselectedMessage.empty();
    if (unselected) continue;
    if (row.match == ListMatch::WholeText ? stored == text
                                          : !stored.empty() && stored[0] == text[0])
      return entry;
  }
  return 0;
}

CheckOutcome CheckList(const EditorRow& row, const ColumnFields& fields, int index) {
  if (!row.unselectedMessage.empty() && fields.entry[index] == 0)
    return FieldFault(row.unselectedMessage, row.control);
  return {};
}

}  // namespace

EditorRow TextField(std::string control, std::string caption, int demands) {
  EditorRow row;
  row.control = std::move(control);
  row.caption = std::move(caption);
  row.demands = demands;
  return row;
}

EditorRow PickList(std::string control, std::vector<std::string> entries,
                   std::string unselectedMessage) {
  EditorRow row;
  row.control = std::move(control);
  row.entries = std::move(entries);
  row.unselectedMessage = std::move(unselectedMessage);
  return row;
}

ColumnFields EmptyFields(const ColumnEditorLayout& layout) {
  ColumnFields fields;
  fields.text.assign(layout.rows.size(), "");
  fields.entry.assign(layout.rows.size(), 0);
  return fields;
}

ColumnFields FieldsFromColumnTexts(const ColumnEditorLayout& layout,
                                   const std::vector<std::string>& texts) {
  ColumnFields fields = EmptyFields(layout);
  auto stored = [&](std::size_t row) { return row < texts.size() ? texts[row] : std::string(); };
  for (std::size_t row = 0; row < layout.rows.size(); ++row)
    if (layout.rows[row].isList()) fields.entry[row] = MatchingEntry(layout.rows[row], stored(row));
  for (std::size_t row = 0; row < layout.rows.size(); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList()) continue;
    if (editorRow.filledWhenHidden || RowShown(layout, fields, static_cast<int>(row)))
      fields.text[row] = stored(row);
  }
  return fields;
}

bool RowShown(const ColumnEditorLayout& layout, const ColumnFields& fields, int row) {
  switch (layout.rows[row].shown) {
    case ShownWhen::Always:
      return true;
    case ShownWhen::Pulse:
      return Picked(layout, fields, "Pulse");
    case ShownWhen::Freundlich:
      return Picked(layout, fields, "Freundlich");
  }
  return true;
}

bool RowShownOnScreen(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                      bool shownBefore) {
  if (layout.rows[row].shown == ShownWhen::Pulse && layout.unselectedModeKeepsPulseField &&
      Unpicked(layout, fields, "Pulse"))
    return shownBefore;
  return RowShown(layout, fields, row);
}

std::string RowCaption(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                       const std::string& current, int displayMode) {
  const EditorRow& editorRow = layout.rows[row];
  std::string caption = editorRow.caption;
  if (!editorRow.freundlichCaption.empty()) {
    if (Picked(layout, fields, "Freundlich"))
      caption = editorRow.freundlichCaption;
    else if (Unpicked(layout, fields, "Freundlich") && layout.unselectedModelKeepsCaptions)
      caption = !current.empty()                    ? current
                : !editorRow.initialCaption.empty() ? editorRow.initialCaption
                                                    : editorRow.caption;
  }
  return displayMode == kPlainDisplay ? RemoveSuperscripts(caption) : caption;
}

std::string ModeNote(const ColumnEditorLayout& layout, const ColumnFields& fields) {
  if (Picked(layout, fields, "Constant")) return "(Constant)";
  if (Picked(layout, fields, "Pulse")) return "(Initial)";
  return "";
}

CheckOutcome CheckColumnFields(const ColumnEditorLayout& layout, const ColumnFields& fields) {
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList()) {
      if (editorRow.checkedAfterFields) continue;
      if (CheckOutcome outcome = CheckList(editorRow, fields, row); !outcome.ok()) return outcome;
    } else if (RowShown(layout, fields, row)) {
      if (Status status = InputCheck(fields.text[row], editorRow.demands); !status.ok())
        return FieldFault(status.text(), editorRow.control);
    }
  }
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row)
    if (layout.rows[row].checkedAfterFields)
      if (CheckOutcome outcome = CheckList(layout.rows[row], fields, row); !outcome.ok())
        return outcome;
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    if (!layout.rows[row].belowOne || !RowShown(layout, fields, row)) continue;
    double value = ParseNumber(Trim(fields.text[row])).value_or(0);
    if (value >= 1)
      return FieldFault(
          "The diffusion coefficient is too large (" + FormatExponent(value, 4, 2) + ")",
          layout.rows[row].control);
  }
  return {};
}

std::vector<std::string> GatherColumnTexts(const ColumnEditorLayout& layout,
                                           const ColumnFields& fields) {
  std::vector<std::string> texts;
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList())
      texts.push_back(editorRow.entries[fields.entry[row]]);
    else
      texts.push_back(RowShown(layout, fields, row) ? fields.text[row] : kNotApplicableText);
  }
  return texts;
}

}  // namespace corvane
