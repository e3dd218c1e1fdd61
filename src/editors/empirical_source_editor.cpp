/*
 * Holds the empirical source editor's rules apart from its window: the model list, which fields
 * each model shows, how a stored column fills the fields, the checks at OK and the texts written
 * back. Model k of the list stands for source type k-1 of SourceTypes(), since entry 0 is "--
 * Select --". Reading a column starts from ApplyEmpiricalModel's defaults and lays the stored
 * texts over them; CheckEmpiricalFields then GatherEmpiricalTexts close the round.
 */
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
  // The negated range test also rejects NaN, which fails both comparisons; e.g. "3.0" gives 3,
  // while "2.5", or "7" with high 5, gives nothing.
  std::optional<double> value = ParseNumber(Trim(text));
  if (!value || !(*value >= low && *value <= high) || *value != std::trunc(*value))
    return std::nullopt;
  return static_cast<int>(*value);
}

constexpr int kAmbientAir = 1;

// Whether the source type of a model of the list has `rule` for its second
// parameter; model 0 (none picked) has no rule.
bool SecondIs(int model, SecondParameter rule) {
  const std::vector<SourceType>& types = SourceTypes();
  // A number past the last source type has no rule.
  return model >= 1 && model <= static_cast<int>(types.size()) && types[model - 1].second == rule;
}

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
  const std::vector<SourceType>& types = SourceTypes();
  // Built once on the first call from the names of the first five source types, so SourceTypes()
  // must hold at least five by then.
  static const std::array<EmpiricalModel, kEmpiricalModelCount> models{{
      {"-- Select --", "", "", "srcNotes-none.rtf"},
      {types[0].name, "Ambient conc. (C0) (ug/m³)", "Penetration factor (p)", "srcNotes-ambi.rtf"},
      {types[1].name, "Emission rate (ug/h)", "Shut-off time (h)", "srcNotes-const_R.rtf"},
      {types[2].name, "Concentration (ug/m³)", "Shut-off time (h)", "srcNotes-const_C.rtf"},
      {types[3].name, "Initial emission rate (ug/h)", "1st-order rate const.(1/h)",
       "srcNotes-R0k.rtf"},
      {types[4].name, "Constant a", "Constant b", "srcNotes-powerLaw.rtf"},
  }};
  return models;
}

int VisibleFieldCount(int model) {
  return model == 0 ? 0 : 3;
}

bool ShutOffHintShown(int model) {
  return SecondIs(model, SecondParameter::ShutOff);
}

EmpiricalFields ApplyEmpiricalModel(int model) {
  EmpiricalFields fields;
  fields.model = model;
  if (model == kAmbientAir) {
    fields.name = EmpiricalModels()[kAmbientAir].entry;
    fields.nameLocked = true;
  }
  if (ShutOffHintShown(model)) fields.p2 = kNotApplicableText;
  return fields;
}

EmpiricalFields EmpiricalFieldsFromColumn(const std::vector<std::string>& texts) {
  auto stored = [&](std::size_t row) { return row < texts.size() ? texts[row] : std::string(); };
  // A missing row reads as empty text. A model number that is not whole or not from 1 to 5 leaves
  // no model picked and no field filled.
  int model = WholeNumberIn(stored(1), 1, kEmpiricalModelCount - 1).value_or(0);
  EmpiricalFields fields = ApplyEmpiricalModel(model);
  // Stored texts overwrite the defaults, so a stored name and second parameter replace Ambient
  // air's name and the n.a. text.
  if (VisibleFieldCount(model) > 0) fields.name = stored(0);
  if (VisibleFieldCount(model) > 1) fields.p1 = stored(2);
  if (VisibleFieldCount(model) > 2) fields.p2 = stored(3);
  return fields;
}

CheckOutcome CheckEmpiricalFields(const EmpiricalFields& fields) {
  if (fields.model == 0) return FieldFault("Model not selected", "CB_model");
  if (Trim(fields.name).empty()) return FieldFault("Missing source name", "Edit_name");
  if (CheckOutcome outcome = CheckParameter(fields.p1, "Edit_p1"); !outcome.ok()) return outcome;
  // A shut-off model whose second field is exactly the n.a. text is a continuous source and skips
  // the second check.
  bool continuous = ShutOffHintShown(fields.model) && fields.p2 == kNotApplicableText;
  if (!continuous)
    if (CheckOutcome outcome = CheckParameter(fields.p2, "Edit_p2"); !outcome.ok()) return outcome;
  // Here p2 has already passed as a positive number, so e.g. 1 passes and 1.5 fails.
  if (SecondIs(fields.model, SecondParameter::AtMostOne) &&
      ParseNumber(Trim(fields.p2)).value_or(0) > 1)
    return FieldFault("infiltration coefficient cannot be greater than one", "Edit_p2");
  return {};
}

std::vector<std::string> GatherEmpiricalTexts(const EmpiricalFields& fields) {
  int shown = VisibleFieldCount(fields.model);
  // Rows are written in the order EmpiricalFieldsFromColumn reads them. Since at most three fields
  // show, p3 always goes out as the n.a. text.
  return {fields.name, std::to_string(fields.model), shown > 1 ? fields.p1 : kNotApplicableText,
          shown > 2 ? fields.p2 : kNotApplicableText, shown > 3 ? fields.p3 : kNotApplicableText};
}

std::string ParameterCaption(const char* caption, int displayMode) {
  return displayMode == kPlainDisplay ? RemoveSuperscripts(caption) : caption;
}

std::string SourceTypeSummary(const std::string& sourceType) {
  const std::vector<SourceType>& types = SourceTypes();
  // E.g. "2" picks types[1]; text that is not a whole number within the types gives nothing.
  std::optional<int> type = WholeNumberIn(sourceType, 1, static_cast<int>(types.size()));
  if (!type) return "";
  const SourceType& source = types[*type - 1];
  return std::string(source.name) + ": parameter 1 = " + source.parameters[0] +
         "; parameter 2 = " + source.parameters[1] + "; parameter 3 = " + source.parameters[2];
}

}  // namespace corvane
