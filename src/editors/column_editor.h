#pragma once

#include <string>
#include <vector>

#include "common/fault_location.h"
#include "common/status.h"
#include "document/table_descriptions.h"

namespace corvane {

// One row of a component column as a column editor shows it: a text field or a
// pick-only list. What the row holds and its rules (input-value check, when it
// applies, below one, the list's entries) come from its table's description;
// the editor adds its control, captions, and a prompt entry with its message.
struct EditorRow {
  std::string control;            // "Edit3", "ComboBox1"
  std::string caption;            // the Langmuir caption where the caption follows the model
  std::string freundlichCaption;  // set where the caption follows the model
  std::string initialCaption;     // the caption before any model is picked, when it differs
  RowDescription described{};     // the table's description of the row
  bool filledWhenHidden = true;   // view/edit puts the stored text in even while hidden
  // The pick list as shown: the prompt entry, when the editor has one, then the
  // table's entries; empty for a text field.
  std::vector<std::string> entries;
  std::string unselectedMessage;    // the message while the prompt entry is picked
  bool checkedAfterFields = false;  // the list is checked after every field

  bool isList() const { return !entries.empty(); }
};

// A text field with its caption; a pick-only list, with a prompt entry and its
// message when the editor demands a pick. The layouts of component_editors give
// them their table's description.
EditorRow TextField(std::string control, std::string caption);
EditorRow PickList(std::string control, std::string prompt = "",
                   std::string unselectedMessage = "");

// What the fields hold: a text per row, and per list row the picked entry.
struct ColumnFields {
  std::vector<std::string> text;
  std::vector<int> entry;
};

// A column editor: its rows (rows 1 .. n of the column) and its rules.
struct ColumnEditorLayout {
  std::string objectName;  // "TDustForm"
  std::string caption;
  std::vector<EditorRow> rows;
  std::string okButton = "BitBtn3";
  std::string cancelButton = "BitBtn2";
  // A model list's first entry keeps the captions that follow the model as they
  // are (otherwise it shows the Langmuir ones).
  bool unselectedModelKeepsCaptions = false;
  // A mode list's first entry keeps the pulse-release field as it was.
  bool unselectedModeKeepsPulseField = false;
  // The row beside which the release mode's note shows; -1 for none.
  int modeNoteRow = -1;
  // The help page shown for the lists' current entries; none when not set.
  std::string (*helpPage)(const ColumnFields&) = nullptr;
};

// Empty fields, every list on entry 0.
ColumnFields EmptyFields(const ColumnEditorLayout& layout);

// The fields filled from rows 1 .. n of a column (view/edit). A list whose
// stored text matches no entry stays on entry 0.
ColumnFields FieldsFromColumnTexts(const ColumnEditorLayout& layout,
                                   const std::vector<std::string>& texts);

// Whether a row is on show for the lists' current entries.
bool RowShown(const ColumnEditorLayout& layout, const ColumnFields& fields, int row);

// Whether a row shows on screen, given whether it showed before the lists
// changed (a mode list's first entry may keep the pulse field as it was).
bool RowShownOnScreen(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                      bool shownBefore);

// A row's caption for the lists' current entries, `current` being what it
// shows now, with superscripts removed in the plain display mode.
std::string RowCaption(const ColumnEditorLayout& layout, const ColumnFields& fields, int row,
                       const std::string& current, int displayMode);

// The release mode's note: "(Constant)", "(Initial)", or empty.
std::string ModeNote(const ColumnEditorLayout& layout, const ColumnFields& fields);

// The below-one rule of a diffusion coefficient, as the column editors word
// its fault; the text has passed the input-value check.
Status CheckBelowOne(const std::string& text);

// The checks of OK, in order; the first fault with the control to focus.
CheckOutcome CheckColumnFields(const ColumnEditorLayout& layout, const ColumnFields& fields);

// The texts of an accepted editor, row 1 first: fields as typed, the picked
// entries' texts, "n.a." for a hidden field. While every list picks what
// `stored` (the column's texts when it was opened) picked, the lists and the
// hidden fields keep their stored texts, so that OK without a change leaves a
// file's "P", "L" or empty Freundlich cells as they were.
std::vector<std::string> GatherColumnTexts(const ColumnEditorLayout& layout,
                                           const ColumnFields& fields,
                                           const std::vector<std::string>& stored = {});

}  // namespace corvane
