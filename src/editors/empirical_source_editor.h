#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/fault_location.h"

namespace corvane {

// One empirical source model: its list entry, the captions of its first and
// second parameter, and its notes page.
struct EmpiricalModel {
  const char* entry;
  const char* firstParameter;
  const char* secondParameter;
  const char* notesPage;
};

// The entries of the model list (TSrc0Form's CB_model), "-- Select --" first.
inline constexpr int kEmpiricalModelCount = 6;
const std::array<EmpiricalModel, kEmpiricalModelCount>& EmpiricalModels();

// The fields of the empirical source editor, as texts.
struct EmpiricalFields {
  int model = 0;  // CB_model's entry
  std::string name, p1, p2, p3;
  bool nameLocked = false;
};

// Label/field pairs on show (name, Edit_p1, Edit_p2, Edit_p3) for a model: the
// first `count` of them.
int VisibleFieldCount(int model);
// The "(n.a. is for continous source)" hint shows beside the second parameter.
bool ShutOffHintShown(int model);

// Picking a model resets the fields: "Ambient air" names itself and locks the
// name; the constant sources start with a continuous source ("n.a.").
EmpiricalFields ApplyEmpiricalModel(int model);

// The fields filled from rows 1 to 5 of a column (view/edit). A source type
// this editor does not offer opens with no model picked.
EmpiricalFields EmpiricalFieldsFromColumn(const std::vector<std::string>& texts);

// The checks of OK, in order; the first fault with the control to focus.
CheckOutcome CheckEmpiricalFields(const EmpiricalFields& fields);

// The five texts of an accepted editor: name, model number, three parameters
// ("n.a." for a field not on show).
std::vector<std::string> GatherEmpiricalTexts(const EmpiricalFields& fields);

// The parameter captions of a model for the display mode.
std::string ParameterCaption(const char* caption, int displayMode);

// What a source-type cell of the table means: the model's name and its three
// parameters with units; empty for a type that no model has.
std::string SourceTypeSummary(const std::string& sourceType);

}  // namespace corvane
