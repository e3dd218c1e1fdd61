#pragma once

// The numeric inputs of a model that a study may name, as a list to choose
// from offers them: each with its name as studies name it, its value and
// unit, and why it cannot be studied where it cannot.

#include <string>
#include <vector>

#include "document/model_document.h"
#include "study/input_cells.h"

namespace corvane {

// One input: its name as studies name it, the text its cell holds, its unit,
// and why it cannot be studied (empty when it can).
struct OfferedInput {
  InputName name;
  int column = 0;     // the component's column in its table; 0 for a field
  std::string group;  // the table's title, or "Building and conditions"
  std::string value;
  std::string unit;
  std::string unavailable;
  std::string hint;  // more about the row, for its tool tip
};

// The model's numeric inputs in the order a list shows them: the three
// fields, then each table's components with their numeric rows (a layer's ten
// initial slices as one uniform "Initial concentration"). A component that
// bears the name of an earlier one of its table cannot be named apart from it,
// and its rows are unavailable.
std::vector<OfferedInput> OfferedInputs(const ModelDocument& document);

}  // namespace corvane
