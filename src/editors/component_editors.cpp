#include "editors/component_editors.h"

#include "document/table_descriptions.h"
#include "editors/editor_exchange.h"

namespace corvane {
namespace {

const std::vector<std::string> kModels{"-- Select model --", "Langmuir", "Freundlich"};
const std::vector<std::string> kReleaseModes{"-- Select mode --", "Constant", "Pulse"};

// A text field whose check comes from its table's description.
EditorRow Field(const char* control, const char* caption) {
  return TextField(control, caption, 0);
}

// The layout of an editor of rows 1 .. n of a table, each text field checked
// as the table's description asks.
ColumnEditorLayout ForTable(ColumnEditorLayout layout, TableId id) {
  const std::vector<RowDescription>& rows = RowsOf(id);
  for (std::size_t row = 0; row < layout.rows.size(); ++row)
    if (!layout.rows[row].isList()) layout.rows[row].demands = rows.at(kNameRow + row).demands;
  return layout;
}

EditorRow FollowsModel(EditorRow row, std::string freundlichCaption) {
  row.freundlichCaption = std::move(freundlichCaption);
  return row;
}

EditorRow Shown(EditorRow row, ShownWhen when, bool filledWhenHidden = true) {
  row.shown = when;
  row.filledWhenHidden = filledWhenHidden;
  return row;
}

EditorRow BelowOne(EditorRow row) {
  row.belowOne = true;
  return row;
}

EditorRow Matched(EditorRow row, ListMatch match) {
  row.match = match;
  return row;
}

EditorRow PulseTime(const char* control, bool filledWhenHidden = true) {
  return Shown(Field(control, "PM pulse-release time (h)"), ShownWhen::Pulse, filledWhenHidden);
}

ColumnEditorLayout MakeKaKd() {
  ColumnEditorLayout layout{"TKaKdForm", "Models for Surface Sorption", {}};
  layout.helpPage = SorptionHelpPage;
  layout.okButton = "BT_OK";
  EditorRow model =
      Matched(PickList("ComboBox1", {"Langmuir", "Freundlich"}, ""), ListMatch::FirstCharacter);
  model.caption = "Select Surface Sorption Model";
  layout.rows = {
      Field("Edit1", "Name of sink material"),
      model,
      Field("Edit2", "Surface area (m²)"),
      FollowsModel(Field("Edit3", "ka (m/h)"), "fa"),
      FollowsModel(Field("Edit4", "kd (1/h)"), "fd"),
      Field("Edit5", "Initial concentration on surface (ug/m²)"),
      Shown(Field("Edit6", "alpha"), ShownWhen::Freundlich, false),
      Shown(Field("Edit7", "beta"), ShownWhen::Freundlich, false),
  };
  return layout;
}

ColumnEditorLayout MakeDust() {
  ColumnEditorLayout layout{"TDustForm", "Parameters for settled dust", {}, "BT_OK", "BT_cancel"};
  layout.rows = {
      Field("Edit1", "Name of dust"),
      Field("Edit2", "Diameter (um)"),
      Field("Edit3", "Particle/air partition coef (-)"),
      BelowOne(Field("Edit4", "Particle-phase diffusion coef (m²/h)")),
      Field("Edit5", "Gas-phase mass transfer coef (m/h)"),
      Field("Edit6", "Initial concentration in dust (ug/g)"),
      Field("Edit7", "Particle density (g/cm³)"),
      Field("Edit8", "Number of particles"),
  };
  return layout;
}

ColumnEditorLayout MakeDust2() {
  ColumnEditorLayout layout{
      "TDust2Form", "Settled Dust (Type II: Surface Sorption)", {}, "BT_OK", "BT_cancel"};
  EditorRow model = Matched(PickList("ComboBox1", kModels, "You did not select model type"),
                            ListMatch::FirstCharacter);
  model.caption = "Sorption model";
  model.checkedAfterFields = true;
  layout.rows = {
      Field("Edit1", "Name of dust"),
      model,
      Field("Edit2", "Diameter (um)"),
      FollowsModel(Field("Edit3", "Adsorption rate constant (m/h)"),
                   "Adsorption rate constant, fa"),
      FollowsModel(Field("Edit4", "Desorption rate constant (1/h)"),
                   "Desorption rate constant, fd"),
      Field("Edit5", "Initial concentration on dust (ug/g)"),
      Field("Edit6", "Dust density (g/cm³)"),
      Field("Edit7", "Number of particles"),
      Shown(Field("Edit8", "Alpha"), ShownWhen::Freundlich),
      Shown(Field("Edit9", "Beta"), ShownWhen::Freundlich, false),
  };
  return layout;
}

EditorRow ReleaseMode(const char* control, const char* message, ListMatch match) {
  EditorRow mode = Matched(PickList(control, kReleaseModes, message), match);
  mode.caption = "Particle release mode";
  return mode;
}

ColumnEditorLayout MakeAPM1() {
  ColumnEditorLayout layout{"TAPM1Form", "Airborne Particulate Matter (Type I)", {}};
  layout.unselectedModeKeepsPulseField = true;
  layout.modeNoteRow = 3;
  layout.rows = {
      Field("Edit1", "Particle name"),
      ReleaseMode("ComboBox1", "Missing particle release mode", ListMatch::WholeText),
      Field("Edit2", "Particle diameter (um)"),
      Field("Edit3", "Number concentration (#/m³)"),
      Field("Edit4", "Initial SVOC content (ug/g)"),
      Field("Edit5", "Particle/air partition coef (--)"),
      BelowOne(Field("Edit6", "Particle-phase diffusion coef (m²/h)")),
      Field("Edit7", "Particle density (g/cm³)"),
      Field("Edit8", "Gas-phase mass transfer coef (m/h)"),
      Field("Edit9", "Deposition rate constant (1/h)"),
      PulseTime("Edit10"),
  };
  return layout;
}

ColumnEditorLayout MakeAPM2() {
  ColumnEditorLayout layout{
      "TAPM2Form", "Airborne Particulate Matter (Type II: Langmuir SorptionI)", {}};
  layout.unselectedModelKeepsCaptions = true;
  layout.modeNoteRow = 4;
  EditorRow model = Matched(PickList("CB_model", kModels, "You did not select the sorption model"),
                            ListMatch::FirstCharacter);
  model.caption = "Select adsorption model";
  EditorRow adsorption = FollowsModel(Field("Edit5", "Adsorption rate constant (m/h)"),
                                      "Adsorption rate constant, fa");
  adsorption.initialCaption = "Adsorption rate constant  (m/h)";
  layout.rows = {
      Field("Edit1", "Particle name"),
      model,
      ReleaseMode("CB_release", "Missing particle release mode", ListMatch::WholeText),
      Field("Edit2", "Particle diameter (um)"),
      Field("Edit3", "Number concentration (#/m³)"),
      Field("Edit4", "Initial SVOC content (ug/g)"),
      adsorption,
      FollowsModel(Field("Edit6", "Desorption rate constant (1/h)"),
                   "Desorption rate constant, fd"),
      Field("Edit7", "Particle density (g/cm³)"),
      Field("Edit8", "Deposition rate constant (1/h)"),
      PulseTime("Edit9", false),
      Shown(Field("Edit10", "alpha"), ShownWhen::Freundlich, false),
      Shown(Field("Edit11", "beta"), ShownWhen::Freundlich, false),
  };
  return layout;
}

ColumnEditorLayout MakeAPM3() {
  ColumnEditorLayout layout{"TAPM3Form", "Airborne Particulate Matter (Type III)", {}};
  layout.modeNoteRow = 4;
  layout.rows = {
      Field("Edit1", "Particle name"),
      ReleaseMode("ComboBox1", "Missing release mode", ListMatch::FirstCharacter),
      Field("Edit2", "Diameter of particle (um)"),
      Field("Edit3", "Diameter of solid core (um)"),
      Field("Edit4", "Number concentration (#/m³)"),
      Field("Edit5", "Initial SVOC content (ug/g)"),
      Field("Edit6", "Liquid/air partition coef (--)"),
      BelowOne(Field("Edit7", "Liquid-phase diffusion coef (m²/h)")),
      Field("Edit8", "Density of liquid film  (g/cm³)"),
      Field("Edit9", "Density of solid core (g/cm³)"),
      Field("Edit10", "Gas-phase mass transfer coef (m/h)"),
      Field("Edit11", "Deposition rate constant (1/h)"),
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
  return fields.entry[kModelRow] == 1 ? "Help-Freundlich.rtf" : "Help-Langmuir.rtf";
}

}  // namespace corvane
