/*
 * Builds the fixed layouts of the column editors for the surface sink, the two dust tables and the
 * three airborne particle tables. Each Make function lists an editor's rows in column order, with
 * their controls, captions and flags. ForTable then joins every row to its table's row description
 * and appends that description's list entries after any prompt entry. Each public accessor builds
 * its layout once, on its first call, into a function-local static and returns a reference to it,
 * so the pointers from ColumnEditorFor stay valid for the life of the program.
 */
#include "editors/component_editors.h"

#include "document/table_descriptions.h"
#include "editors/editor_exchange.h"

namespace corvane {
namespace {

// A prompt becomes entry 0 of its model or mode list, so the table's own entries start at entry 1,
// and the list's unselectedMessage applies while entry 0 is picked.
constexpr const char* kModelPrompt = "-- Select model --";
constexpr const char* kModePrompt = "-- Select mode --";

// The layout of an editor of rows 1 .. n of a table, each row given its
// table's description: its check, when it applies, below one, a list's entries.
ColumnEditorLayout ForTable(ColumnEditorLayout layout, TableId id) {
  // Editor row i takes table row kNameRow + i, so the order of a layout's rows decides which
  // description each row gets; rows.at throws std::out_of_range when a layout lists more rows than
  // its table describes.
  const std::vector<RowDescription>& rows = RowsOf(id);
  for (std::size_t row = 0; row < layout.rows.size(); ++row) {
    EditorRow& editorRow = layout.rows[row];
    editorRow.described = rows.at(kNameRow + row);
    const std::vector<std::string>& entries = editorRow.described.list.entries;
    // Appending keeps any prompt that PickList already put at the front: a list with kModePrompt
    // and two table entries shows three, with the table's first entry at entry 1.
    editorRow.entries.insert(editorRow.entries.end(), entries.begin(), entries.end());
  }
  return layout;
}

// The caption given to TextField stays the Langmuir one, and the Freundlich caption is stored
// beside it in the EditorRow.
EditorRow FollowsModel(EditorRow row, std::string freundlichCaption) {
  row.freundlichCaption = std::move(freundlichCaption);
  return row;
}

// A field that view/edit leaves empty while it is hidden.
EditorRow EmptyWhileHidden(EditorRow row) {
  row.filledWhenHidden = false;
  return row;
}

EditorRow PulseTime(const char* control) {
  return TextField(control, "PM pulse-release time (h)");
}

// The model list has no prompt, so the table's first entry is entry 0 and no unselected message
// applies; SorptionHelpPage, the only help page set in this file, reads this list at row 1.
ColumnEditorLayout MakeKaKd() {
  ColumnEditorLayout layout{"TKaKdForm", "Models for Surface Sorption", {}};
  layout.helpPage = SorptionHelpPage;
  // Only the OK button is renamed; the cancel button keeps the default BitBtn2.
  layout.okButton = "BT_OK";
  EditorRow model = PickList("ComboBox1");
  model.caption = "Select Surface Sorption Model";
  layout.rows = {
      TextField("Edit1", "Name of sink material"),
      model,
      TextField("Edit2", "Surface area (m²)"),
      FollowsModel(TextField("Edit3", "ka (m/h)"), "fa"),
      FollowsModel(TextField("Edit4", "kd (1/h)"), "fd"),
      TextField("Edit5", "Initial concentration on surface (ug/m²)"),
      EmptyWhileHidden(TextField("Edit6", "alpha")),
      EmptyWhileHidden(TextField("Edit7", "beta")),
  };
  return layout;
}

ColumnEditorLayout MakeDust() {
  // Positional initialisation fills objectName, caption, rows, okButton and cancelButton in member
  // order; the rows are assigned afterwards.
  ColumnEditorLayout layout{"TDustForm", "Parameters for settled dust", {}, "BT_OK", "BT_cancel"};
  layout.rows = {
      TextField("Edit1", "Name of dust"),
      TextField("Edit2", "Diameter (um)"),
      TextField("Edit3", "Particle/air partition coef (-)"),
      TextField("Edit4", "Particle-phase diffusion coef (m²/h)"),
      TextField("Edit5", "Gas-phase mass transfer coef (m/h)"),
      TextField("Edit6", "Initial concentration in dust (ug/g)"),
      TextField("Edit7", "Particle density (g/cm³)"),
      TextField("Edit8", "Number of particles"),
  };
  return layout;
}

ColumnEditorLayout MakeDust2() {
  ColumnEditorLayout layout{
      "TDust2Form", "Settled Dust (Type II: Surface Sorption)", {}, "BT_OK", "BT_cancel"};
  EditorRow model = PickList("ComboBox1", kModelPrompt, "You did not select model type");
  model.caption = "Sorption model";
  // The model pick is checked after every text field, so a missing field is reported before the
  // unselected-model message.
  model.checkedAfterFields = true;
  layout.rows = {
      TextField("Edit1", "Name of dust"),
      model,
      TextField("Edit2", "Diameter (um)"),
      FollowsModel(TextField("Edit3", "Adsorption rate constant (m/h)"),
                   "Adsorption rate constant, fa"),
      FollowsModel(TextField("Edit4", "Desorption rate constant (1/h)"),
                   "Desorption rate constant, fd"),
      TextField("Edit5", "Initial concentration on dust (ug/g)"),
      TextField("Edit6", "Dust density (g/cm³)"),
      TextField("Edit7", "Number of particles"),
      TextField("Edit8", "Alpha"),
      EmptyWhileHidden(TextField("Edit9", "Beta")),
  };
  return layout;
}

EditorRow ReleaseMode(const char* control, const char* message) {
  EditorRow mode = PickList(control, kModePrompt, message);
  mode.caption = "Particle release mode";
  return mode;
}

ColumnEditorLayout MakeAPM1() {
  ColumnEditorLayout layout{"TAPM1Form", "Airborne Particulate Matter (Type I)", {}};
  // While the mode prompt is picked, the pulse-release field stays as it was on screen instead of
  // being hidden or shown.
  layout.unselectedModeKeepsPulseField = true;
  // modeNoteRow indexes layout.rows: row 3 here is the number concentration field, which sits at
  // row 4 in APM2 and APM3 because each of those has one more row above it.
  layout.modeNoteRow = 3;
  layout.rows = {
      TextField("Edit1", "Particle name"),
      ReleaseMode("ComboBox1", "Missing particle release mode"),
      TextField("Edit2", "Particle diameter (um)"),
      TextField("Edit3", "Number concentration (#/m³)"),
      TextField("Edit4", "Initial SVOC content (ug/g)"),
      TextField("Edit5", "Particle/air partition coef (--)"),
      TextField("Edit6", "Particle-phase diffusion coef (m²/h)"),
      TextField("Edit7", "Particle density (g/cm³)"),
      TextField("Edit8", "Gas-phase mass transfer coef (m/h)"),
      TextField("Edit9", "Deposition rate constant (1/h)"),
      PulseTime("Edit10"),
  };
  return layout;
}

ColumnEditorLayout MakeAPM2() {
  ColumnEditorLayout layout{
      "TAPM2Form", "Airborne Particulate Matter (Type II: Langmuir SorptionI)", {}};
  // While the model prompt is picked, the rows that follow the model keep their current captions
  // instead of switching to the Langmuir ones.
  layout.unselectedModelKeepsCaptions = true;
  layout.modeNoteRow = 4;
  EditorRow model = PickList("CB_model", kModelPrompt, "You did not select the sorption model");
  model.caption = "Select adsorption model";
  EditorRow adsorption = FollowsModel(TextField("Edit5", "Adsorption rate constant (m/h)"),
                                      "Adsorption rate constant, fa");
  // This caption applies before any model is picked; it differs from the Langmuir caption only by
  // its double space.
  adsorption.initialCaption = "Adsorption rate constant  (m/h)";
  layout.rows = {
      TextField("Edit1", "Particle name"),
      model,
      ReleaseMode("CB_release", "Missing particle release mode"),
      TextField("Edit2", "Particle diameter (um)"),
      TextField("Edit3", "Number concentration (#/m³)"),
      TextField("Edit4", "Initial SVOC content (ug/g)"),
      adsorption,
      FollowsModel(TextField("Edit6", "Desorption rate constant (1/h)"),
                   "Desorption rate constant, fd"),
      TextField("Edit7", "Particle density (g/cm³)"),
      TextField("Edit8", "Deposition rate constant (1/h)"),
      EmptyWhileHidden(PulseTime("Edit9")),
      EmptyWhileHidden(TextField("Edit10", "alpha")),
      EmptyWhileHidden(TextField("Edit11", "beta")),
  };
  return layout;
}

ColumnEditorLayout MakeAPM3() {
  ColumnEditorLayout layout{"TAPM3Form", "Airborne Particulate Matter (Type III)", {}};
  layout.modeNoteRow = 4;
  layout.rows = {
      TextField("Edit1", "Particle name"),
      ReleaseMode("ComboBox1", "Missing release mode"),
      TextField("Edit2", "Diameter of particle (um)"),
      TextField("Edit3", "Diameter of solid core (um)"),
      TextField("Edit4", "Number concentration (#/m³)"),
      TextField("Edit5", "Initial SVOC content (ug/g)"),
      TextField("Edit6", "Liquid/air partition coef (--)"),
      TextField("Edit7", "Liquid-phase diffusion coef (m²/h)"),
      TextField("Edit8", "Density of liquid film  (g/cm³)"),
      TextField("Edit9", "Density of solid core (g/cm³)"),
      TextField("Edit10", "Gas-phase mass transfer coef (m/h)"),
      TextField("Edit11", "Deposition rate constant (1/h)"),
      PulseTime("Edit12"),
  };
  return layout;
}

}  // namespace

const ColumnEditorLayout& KaKdLayout() {
  static const ColumnEditorLayout layout = ForTable(MakeKaKd(), TableId::SK2);
  return layout;
}
const ColumnEditorLayout& DustLayout() {
  static const ColumnEditorLayout layout = ForTable(MakeDust(), TableId::dust1);
  return layout;
}
const ColumnEditorLayout& Dust2Layout() {
  static const ColumnEditorLayout layout = ForTable(MakeDust2(), TableId::dust2);
  return layout;
}
const ColumnEditorLayout& APM1Layout() {
  static const ColumnEditorLayout layout = ForTable(MakeAPM1(), TableId::APM1);
  return layout;
}
const ColumnEditorLayout& APM2Layout() {
  static const ColumnEditorLayout layout = ForTable(MakeAPM2(), TableId::APM2);
  return layout;
}
const ColumnEditorLayout& APM3Layout() {
  static const ColumnEditorLayout layout = ForTable(MakeAPM3(), TableId::APM3);
  return layout;
}

// The pointer refers to a static layout, so callers neither own nor free it; every table outside
// these six yields nullptr.
const ColumnEditorLayout* ColumnEditorFor(TableId id) {
  switch (id) {
    case TableId::SK2:
      return &KaKdLayout();
    case TableId::dust1:
      return &DustLayout();
    case TableId::dust2:
      return &Dust2Layout();
    case TableId::APM1:
      return &APM1Layout();
    case TableId::APM2:
      return &APM2Layout();
    case TableId::APM3:
      return &APM3Layout();
    default:
      return nullptr;
  }
}

std::string SorptionHelpPage(const ColumnFields& fields) {
  constexpr int kModelRow = 1;
  // Entry 1 of the model list at row 1 picks the Freundlich page; entry 0, or any other entry,
  // gives the Langmuir page. fields.entry must reach index 1.
  return fields.entry[kModelRow] == 1 ? "Help-Freundlich.rtf" : "Help-Langmuir.rtf";
}

}  // namespace corvane
