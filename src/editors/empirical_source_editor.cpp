#include "editors/empirical_source_editor.h"

#include <cmath>
#include <optional>

#include "common/text_encoding.h"
#include "document/number_test.h"
#include "editors/editor_exchange.h"
#include "shell/display_mode.h"

namespace corvane {
namespace {

// A table text that holds a whole number in [low, high], as that number. It is
// compared before it is converted: a value out of an int's range has no int.
std::optional<int> WholeNumberIn(const std::string& text, int low, int high) {
  std::optional<double> value = ParseNumber(Trim(text));
  if (!value || !(*value >= low && *value <= high) || *value != std::trunc(*value))
    return std::nullopt;
  return static_cast<int>(*value);
}

constexpr int kAmbientAir = 1;
constexpr int kConstantRate = 2;
constexpr int kConstantConcentration = 3;

// Every empirical model with its three parameters, as the table holds them;
// the editor offers types 1 to 5, the sixth only comes from model files.
struct SourceType {
  const char* name;
  const char* parameters[3];
};
constexpr SourceType kSourceTypes[] = {
    {"Ambient air", {"ambient concentration (ug/m³)", "penetration factor (-), at most 1", "n.a."}},
    {"Constant source (rate)", {"emission rate (ug/h)", "shut-off time (h) or n.a.", "n.a."}},
    {"Constant source (concentration)",
     {"concentration (ug/m³)", "shut-off time (h) or n.a.", "n.a."}},
    {"First-order decay",
     {"initial emission rate (ug/h)", "first-order rate constant (1/h)", "n.a."}},
    {"Power law", {"constant a", "constant b", "n.a."}},
    {"Evaporation from liquid pool",
     {"pool area (m²)", "gas-phase mass-transfer coefficient (m/h)",
      "saturation concentration (ug/m³)"}},
};

// A visible parameter: not empty, a number, greater than zero.
CheckOutcome CheckParameter(const std::string& text, const char* control) {
  std::string trimmed = Trim(text);
  if (trimmed.empty()) return FieldFault("Missing input value", control);
  std::optional<double> value = ParseNumber(trimmed);
  if (!value || *value <= 0) return FieldFault("Invalid input value", control);
  return {};
}

}  // namespace

const std::array<EmpiricalModel, kEmpiricalModelCount>& EmpiricalModels() {
  static const std::array<EmpiricalModel, kEmpiricalModelCount> models{{
      {"-- Select --", "", "", "srcNotes-none.rtf"},
      {"Ambient air", "Ambient conc. (C0) (ug/m³)", "Penetration factor (p)", "srcNotes-ambi.rtf"},
      {"Constant source (rate)", "Emission rate (ug/h)", "Shut-off time (h)",
       "srcNotes-const_R.rtf"},
      {"Constant source (concentration)", "Concentration (ug/m³)", "Shut-off time (h)",
       "srcNotes-const_C.rtf"},
      {"First-order decay", "Initial emission rate (ug/h)", "1st-order rate const.(1/h)",
       "srcNotes-R0k.rtf"},
      {"Power law", "Constant a", "Constant b", "srcNotes-powerLaw.rtf"},
  }};
  return models;
}

int VisibleFieldCount(int model) {
  return model == 0 ? 0 : 3;
}

bool ShutOffHintShown(int model) {
  return model == kConstantRate || model == kConstantConcentration;
}

EmpiricalFields ApplyEmpiricalModel(int model) {
  EmpiricalFields fields;
  fields.model = model;
  if (model == kAmbientAir) {
    fields.name = "Ambient air";
    fields.nameLocked = true;
  }
  if (ShutOffHintShown(model)) fields.p2 = kNotApplicableText;
  return fields;
}

EmpiricalFields EmpiricalFieldsFromColumn(const std::vector<std::string>& texts) {
  auto stored = [&](std::size_t row) { return row < texts.size() ? texts[row] : std::string(); };
  int model = WholeNumberIn(stored(1), 1, kEmpiricalModelCount - 1).value_or(0);
  EmpiricalFields fields = ApplyEmpiricalModel(model);
  if (VisibleFieldCount(model) > 0) fields.name = stored(0);
  if (VisibleFieldCount(model) > 1) fields.p1 = stored(2);
  if (VisibleFieldCount(model) > 2) fields.p2 = stored(3);
  return fields;
}

CheckOutcome CheckEmpiricalFields(const EmpiricalFields& fields) {
  if (fields.model == 0) return FieldFault("Model not selected", "CB_model");
  if (Trim(fields.name).empty()) return FieldFault("Missing source name", "Edit_name");
  if (CheckOutcome outcome = CheckParameter(fields.p1, "Edit_p1"); !outcome.ok()) return outcome;
  bool continuous = ShutOffHintShown(fields.model) && fields.p2 == kNotApplicableText;
  if (!continuous)
    if (CheckOutcome outcome = CheckParameter(fields.p2, "Edit_p2"); !outcome.ok()) return outcome;
  if (fields.model == kAmbientAir && ParseNumber(Trim(fields.p2)).value_or(0) > 1)
    return FieldFault("infiltration coefficient cannot be greater than one", "Edit_p2");
  return {};
}

std::vector<std::string> GatherEmpiricalTexts(const EmpiricalFields& fields) {
  int shown = VisibleFieldCount(fields.model);
  return {fields.name, std::to_string(fields.model), shown > 1 ? fields.p1 : kNotApplicableText,
          shown > 2 ? fields.p2 : kNotApplicableText, shown > 3 ? fields.p3 : kNotApplicableText};
}

std::string ParameterCaption(const char* caption, int displayMode) {
  return displayMode == kPlainDisplay ? RemoveSuperscripts(caption) : caption;
}

std::string SourceTypeSummary(const std::string& sourceType) {
  std::optional<int> type = WholeNumberIn(sourceType, 1, static_cast<int>(std::size(kSourceTypes)));
  if (!type) return "";
  const SourceType& source = kSourceTypes[*type - 1];
  return std::string(source.name) + ": parameter 1 = " + source.parameters[0] +
         "; parameter 2 = " + source.parameters[1] + "; parameter 3 = " + source.parameters[2];
}

}  // namespace corvane
