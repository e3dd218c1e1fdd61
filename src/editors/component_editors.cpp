#include "editors/component_editors.h"

#include "editors/editor_exchange.h"

namespace corvane {
namespace {

constexpr int kRequiredOnly = kRequired;

const std::vector<std::string> kModels{"-- Select model --", "Langmuir", "Freundlich"};
const std::vector<std::string> kReleaseModes{"-- Select mode --", "Constant", "Pulse"};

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
  return Shown(TextField(control, "PM pulse-release time (h)", kRequiredNotNegative),
               ShownWhen::Pulse, filledWhenHidden);
}

ColumnEditorLayout MakeKaKd() {
  ColumnEditorLayout layout{"TKaKdForm", "Models for Surface Sorption", {}};
  layout.helpPage = SorptionHelpPage;
  layout.okButton = "BT_OK";
  EditorRow model =
      Matched(PickList("ComboBox1", {"Langmuir", "Freundlich"}, ""), ListMatch::FirstCharacter);
  model.caption = "Select Surface Sorption Model";
  layout.rows = {
      TextField("Edit1", "Name of sink material", kRequiredOnly),
      model,
      TextField("Edit2", "Surface area (m²)", kRequiredPositive),
      FollowsModel(TextField("Edit3", "ka (m/h)", kRequiredPositive), "fa"),
      FollowsModel(TextField("Edit4", "kd (1/h)", kRequiredNotNegative), "fd"),
      TextField("Edit5", "Initial concentration on surface (ug/m²)", kRequiredNotNegative),
      Shown(TextField("Edit6", "alpha", kRequiredPositive), ShownWhen::Freundlich, false),
      Shown(TextField("Edit7", "beta", kRequiredNotNegative), ShownWhen::Freundlich, false),
  };
  return layout;
}

ColumnEditorLayout MakeDust() {
  ColumnEditorLayout layout{"TDustForm", "Parameters for settled dust", {}, "BT_OK", "BT_cancel"};
  layout.rows = {
      TextField("Edit1", "Name of dust", kRequiredOnly),
      TextField("Edit2", "Diameter (um)", kRequiredPositive),
      TextField("Edit3", "Particle/air partition coef (-)", kRequiredPositive),
      BelowOne(TextField("Edit4", "Particle-phase diffusion coef (m²/h)", kRequiredPositive)),
      TextField("Edit5", "Gas-phase mass transfer coef (m/h)", kRequiredPositive),
      TextField("Edit6", "Initial concentration in dust (ug/g)", kRequiredNotNegative),
      TextField("Edit7", "Particle density (g/cm³)", kRequiredPositive),
      TextField("Edit8", "Number of particles", kRequiredNotNegative),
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
      TextField("Edit1", "Name of dust", kRequiredOnly),
      model,
      TextField("Edit2", "Diameter (um)", kRequiredPositive),
      FollowsModel(TextField("Edit3", "Adsorption rate constant (m/h)", kRequiredPositive),
                   "Adsorption rate constant, fa"),
      FollowsModel(TextField("Edit4", "Desorption rate constant (1/h)", kRequiredNotNegative),
                   "Desorption rate constant, fd"),
      TextField("Edit5", "Initial concentration on dust (ug/g)", kRequiredNotNegative),
      TextField("Edit6", "Dust density (g/cm³)", kRequiredPositive),
      TextField("Edit7", "Number of particles", kRequiredNotNegative),
      Shown(TextField("Edit8", "Alpha", kRequiredPositive), ShownWhen::Freundlich),
      Shown(TextField("Edit9", "Beta", kRequiredNotNegative), ShownWhen::Freundlich, false),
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
      TextField("Edit1", "Particle name", kRequiredOnly),
      ReleaseMode("ComboBox1", "Missing particle release mode", ListMatch::WholeText),
      TextField("Edit2", "Particle diameter (um)", kRequiredPositive),
      TextField("Edit3", "Number concentration (#/m³)", kRequiredPositive),
      TextField("Edit4", "Initial SVOC content (ug/g)", kRequiredNotNegative),
      TextField("Edit5", "Particle/air partition coef (--)", kRequiredPositive),
      BelowOne(TextField("Edit6", "Particle-phase diffusion coef (m²/h)", kRequiredPositive)),
      TextField("Edit7", "Particle density (g/cm³)", kRequiredPositive),
      TextField("Edit8", "Gas-phase mass transfer coef (m/h)", kRequiredPositive),
      TextField("Edit9", "Deposition rate constant (1/h)", kRequiredPositive),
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
  EditorRow adsorption =
      FollowsModel(TextField("Edit5", "Adsorption rate constant (m/h)", kRequiredPositive),
                   "Adsorption rate constant, fa");
  adsorption.initialCaption = "Adsorption rate constant  (m/h)";
  layout.rows = {
      TextField("Edit1", "Particle name", kRequiredOnly),
      model,
      ReleaseMode("CB_release", "Missing particle release mode", ListMatch::WholeText),
      TextField("Edit2", "Particle diameter (um)", kRequiredPositive),
      TextField("Edit3", "Number concentration (#/m³)", kRequiredPositive),
      TextField("Edit4", "Initial SVOC content (ug/g)", kRequiredNotNegative),
      adsorption,
      FollowsModel(TextField("Edit6", "Desorption rate constant (1/h)", kRequiredNotNegative),
                   "Desorption rate constant, fd"),
      TextField("Edit7", "Particle density (g/cm³)", kRequiredPositive),
      TextField("Edit8", "Deposition rate constant (1/h)", kRequiredPositive),
      PulseTime("Edit9", false),
      Shown(TextField("Edit10", "alpha", kRequiredPositive), ShownWhen::Freundlich, false),
      Shown(TextField("Edit11", "beta", kRequiredPositive), ShownWhen::Freundlich, false),
  };
  return layout;
}

ColumnEditorLayout MakeAPM3() {
  ColumnEditorLayout layout{"TAPM3Form", "Airborne Particulate Matter (Type III)", {}};
  layout.modeNoteRow = 4;
  layout.rows = {
      TextField("Edit1", "Particle name", kRequiredOnly),
      ReleaseMode("ComboBox1", "Missing release mode", ListMatch::FirstCharacter),
      TextField("Edit2", "Diameter of particle (um)", kRequiredPositive),
      TextField("Edit3", "Diameter of solid core (um)", kRequiredNotNegative),
      TextField("Edit4", "Number concentration (#/m³)", kRequiredPositive),
      TextField("Edit5", "Initial SVOC content (ug/g)", kRequiredNotNegative),
      TextField("Edit6", "Liquid/air partition coef (--)", kRequiredPositive),
      BelowOne(TextField("Edit7", "Liquid-phase diffusion coef (m²/h)", kRequiredPositive)),
      TextField("Edit8", "Density of liquid film  (g/cm³)", kRequiredPositive),
      TextField("Edit9", "Density of solid core (g/cm³)", kRequiredPositive),
      TextField("Edit10", "Gas-phase mass transfer coef (m/h)", kRequiredPositive),
      TextField("Edit11", "Deposition rate constant (1/h)", kRequiredPositive),
      PulseTime("Edit12"),
  };
  return layout;
}

}  // namespace

const ColumnEditorLayout& KaKdLayout() {
  static const ColumnEditorLayout layout = MakeKaKd();
  return layout;
}
const ColumnEditorLayout& DustLayout() {
  static const ColumnEditorLayout layout = MakeDust();
  return layout;
}
const ColumnEditorLayout& Dust2Layout() {
  static const ColumnEditorLayout layout = MakeDust2();
  return layout;
}
const ColumnEditorLayout& APM1Layout() {
  static const ColumnEditorLayout layout = MakeAPM1();
  return layout;
}
const ColumnEditorLayout& APM2Layout() {
  static const ColumnEditorLayout layout = MakeAPM2();
  return layout;
}
const ColumnEditorLayout& APM3Layout() {
  static const ColumnEditorLayout layout = MakeAPM3();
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
