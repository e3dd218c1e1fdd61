/*
 * Runs a generic column editor from a layout of editor rows, some of them text fields and some
 * pick lists. A stored column goes in through FieldsFromColumnTexts: list picks are read first,
 * then the text of each shown row. RowShown, RowCaption and ModeNote then shape the display.
 * CheckColumnFields checks in a fixed order and returns the first fault. GatherColumnTexts writes
 * one text per row back out. A pick is an index into the row's entries, which begin with an
 * optional prompt and then the description's entries. Rows that apply only to Freundlich or Pulse
 * are shown only while that entry is picked.
 */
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
  // Searches every entry, prompts included, and returns the first row holding a match.
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row)
    for (const std::string& text : layout.rows[row].entries)
      if (text == entry) return row;
  return -1;
}

bool Picked(const ColumnEditorLayout& layout, const ColumnFields& fields,
            const std::string& entry) {
  int row = ListRowWith(layout, entry);
  // Compares the entry at the row's current pick index, so a prompt never counts as picked.
  return row >= 0 && layout.rows[row].entries[fields.entry[row]] == entry;
}

bool Unpicked(const ColumnEditorLayout& layout, const ColumnFields& fields,
              const std::string& entry) {
  int row = ListRowWith(layout, entry);
  // Pick 0 is the prompt where the row has one, or the first real entry where it has none.
  return row >= 0 && fields.entry[row] == 0;
}

// The entry a stored text picks among the table's entries; the first entry
// (the prompt, where there is one) when it picks none.
int MatchingEntry(const EditorRow& row, const std::string& stored) {
  const RowList& list = row.described.list;
  // The number of prompts is how many more entries the editor row has than the description. With
  // entries {prompt, "Langmuir", "Freundlich"}, prompts is 1, and a stored "F" returns 1 + 1 = 2.
  const int prompts = static_cast<int>(row.entries.size() - list.entries.size());
  for (int entry = 0; entry < static_cast<int>(list.entries.size()); ++entry)
    if (Picks(stored, list.entries[entry])) return prompts + entry;
  // When nothing matches, this returns 0, the same index as a real first entry when the row has no
  // prompt.
  return 0;
}

// The text a list row gives back: the stored text while it still picks the
// entry on show, else the entry's own text.
std::string ListText(const EditorRow& row, int entry, const std::string* stored) {
  const std::string& picked = row.entries[entry];
  // Keeps a file's own text, such as "C", while it still picks the shown entry. The second Picks
  // call matters for entry 0: MatchingEntry also returns 0 when nothing matches, so this confirms
  // the stored text really picks that entry.
  if (stored && MatchingEntry(row, *stored) == entry && Picks(*stored, picked)) return *stored;
  return picked;
}

CheckOutcome CheckList(const EditorRow& row, const ColumnFields& fields, int index) {
  // A list without an unselected message passes even with pick 0.
  if (!row.unselectedMessage.empty() && fields.entry[index] == 0)
    return FieldFault(row.unselectedMessage, row.control);
  return {};
}

}  // namespace

EditorRow TextField(std::string control, std::string caption) {
  EditorRow row;
  row.control = std::move(control);
  row.caption = std::move(caption);
  return row;
}

EditorRow PickList(std::string control, std::string prompt, std::string unselectedMessage) {
  EditorRow row;
  row.control = std::move(control);
  // The prompt goes first so that it takes index 0. With no prompt, index 0 is the first real
  // entry.
  if (!prompt.empty()) row.entries.push_back(std::move(prompt));
  row.unselectedMessage = std::move(unselectedMessage);
  return row;
}

ColumnFields EmptyFields(const ColumnEditorLayout& layout) {
  ColumnFields fields;
  // One text and one pick per layout row, matching the layout's indices.
  fields.text.assign(layout.rows.size(), "");
  fields.entry.assign(layout.rows.size(), 0);
  return fields;
}

ColumnFields FieldsFromColumnTexts(const ColumnEditorLayout& layout,
                                   const std::vector<std::string>& texts) {
  ColumnFields fields = EmptyFields(layout);
  // A stored column shorter than the layout reads its missing rows as empty.
  auto stored = [&](std::size_t row) { return row < texts.size() ? texts[row] : std::string(); };
  // Every pick is read before any text, because whether a text row is shown depends on the picks.
  for (std::size_t row = 0; row < layout.rows.size(); ++row)
    if (layout.rows[row].isList()) fields.entry[row] = MatchingEntry(layout.rows[row], stored(row));
  for (std::size_t row = 0; row < layout.rows.size(); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList()) continue;
    // Hidden rows stay empty unless the row is marked filledWhenHidden.
    if (editorRow.filledWhenHidden || RowShown(layout, fields, static_cast<int>(row)))
      fields.text[row] = stored(row);
  }
  return fields;
}

bool RowShown(const ColumnEditorLayout& layout, const ColumnFields& fields, int row) {
  const char* needed = EntryNeeded(layout.rows[row].described);
  return !needed || Picked(layout, fields, needed);
}

bool RowShownOnScreen(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                      bool shownBefore) {
  // With the layout's flag set and the release list still on its prompt, a PulseOnly row keeps the
  // visibility it had before instead of being hidden.
  if (layout.rows[row].described.notApplicable == NotApplicable::PulseOnly &&
      layout.unselectedModeKeepsPulseField && Unpicked(layout, fields, kPulseRelease))
    return shownBefore;
  return RowShown(layout, fields, row);
}

std::string RowCaption(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                       const std::string& current, int displayMode) {
  const EditorRow& editorRow = layout.rows[row];
  std::string caption = editorRow.caption;
  // Freundlich picked gives the Freundlich caption. An unpicked model, where the layout keeps
  // captions, keeps the current caption, else the initial one, else the base one. Langmuir gives
  // the base caption.
  if (!editorRow.freundlichCaption.empty()) {
    if (Picked(layout, fields, kFreundlichModel))
      caption = editorRow.freundlichCaption;
    else if (Unpicked(layout, fields, kFreundlichModel) && layout.unselectedModelKeepsCaptions)
      caption = !current.empty()                    ? current
                : !editorRow.initialCaption.empty() ? editorRow.initialCaption
                                                    : editorRow.caption;
  }
  return displayMode == kPlainDisplay ? RemoveSuperscripts(caption) : caption;
}

std::string ModeNote(const ColumnEditorLayout& layout, const ColumnFields& fields) {
  // The note follows the release pick and is empty while neither entry is picked.
  if (Picked(layout, fields, kConstantRelease)) return "(Constant)";
  if (Picked(layout, fields, kPulseRelease)) return "(Initial)";
  return "";
}

Status CheckBelowOne(const std::string& text) {
  // Text that does not parse counts as 0 and passes. 0.5 passes, while 1 or 1.5 is a fault.
  double value = ParseNumber(Trim(text)).value_or(0);
  if (value < 1) return Status::Ok();
  return Status::Fault("The diffusion coefficient is too large (" + FormatExponent(value, 4, 2) +
                       ")");
}

CheckOutcome CheckColumnFields(const ColumnEditorLayout& layout, const ColumnFields& fields) {
  // Text rows and lists that are not deferred are checked in row order, and hidden text rows are
  // skipped. Deferred lists come next, then the below-one rule. The first fault found is returned.
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList()) {
      if (editorRow.checkedAfterFields) continue;
      if (CheckOutcome outcome = CheckList(editorRow, fields, row); !outcome.ok()) return outcome;
    } else if (RowShown(layout, fields, row)) {
      if (Status status = InputCheck(fields.text[row], editorRow.described.demands); !status.ok())
        return FieldFault(status.text(), editorRow.control);
    }
  }
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row)
    if (layout.rows[row].checkedAfterFields)
      if (CheckOutcome outcome = CheckList(layout.rows[row], fields, row); !outcome.ok())
        return outcome;
  for (int row = 0; row < static_cast<int>(layout.rows.size()); ++row) {
    if (!layout.rows[row].described.belowOne || !RowShown(layout, fields, row)) continue;
    if (Status status = CheckBelowOne(fields.text[row]); !status.ok())
      return FieldFault(status.text(), layout.rows[row].control);
  }
  return {};
}

std::vector<std::string> GatherColumnTexts(const ColumnEditorLayout& layout,
                                           const ColumnFields& fields,
                                           const std::vector<std::string>& stored) {
  const int rows = static_cast<int>(layout.rows.size());
  // Whether every list still picks what the stored column picked: then a
  // hidden field is as the file had it, for the user cannot have changed it.
  bool listsAsStored = static_cast<int>(stored.size()) >= rows;
  for (int row = 0; row < rows && listsAsStored; ++row)
    if (layout.rows[row].isList())
      listsAsStored = fields.entry[row] == MatchingEntry(layout.rows[row], stored[row]);
  std::vector<std::string> texts;
  for (int row = 0; row < rows; ++row) {
    const EditorRow& editorRow = layout.rows[row];
    if (editorRow.isList())
      texts.push_back(
          ListText(editorRow, fields.entry[row], listsAsStored ? &stored[row] : nullptr));
    else if (RowShown(layout, fields, row))
      texts.push_back(fields.text[row]);
    else
      texts.push_back(listsAsStored ? stored[row] : kNotApplicableText);
  }
  return texts;
}

}  // namespace corvane
