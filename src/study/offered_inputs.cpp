#include "study/offered_inputs.h"

#include <cmath>
#include <optional>

#include "document/number_test.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

constexpr const char* kFieldGroup = "Building and conditions";

// "Diffusion coefficient in material" of "Diffusion coefficient in material
// (m²/h)": the label without its closing unit, when that still names the same
// row of the column; the whole label otherwise.
std::string RowName(const ModelDocument& document, const TableKind& kind, int column, int row,
                    const std::string& label) {
  const auto open = label.rfind(" (");
  if (open == std::string::npos || open == 0 || label.back() != ')') return label;
  const std::string shorter = label.substr(0, open);
  FoundInput found;
  if (!FindInputInColumn(document, kind, column, shorter, found).ok()) return label;
  if (found.cells.size() != 1 || found.cells.front().row != row) return label;
  return shorter;
}

// The unit in the first parentheses of a text: "ug/h" of "emission rate (ug/h)".
std::string UnitIn(const std::string& text) {
  const auto open = text.find(" (");
  const auto close = text.find(')', open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return text.substr(open + 2, close - open - 2);
}

// What an empirical source's parameter row means for the source's type:
// "emission rate (ug/h)"; empty for a type that no model has.
std::string SourceParameter(const ComponentTable& table, int column, int row) {
  const std::optional<double> type = ParseNumber(table.grid.cell(column, Src0Rows::Type));
  const std::vector<SourceType>& types = SourceTypes();
  if (!type || *type < 1 || *type > static_cast<double>(types.size()) || *type != std::trunc(*type))
    return "";
  return types[static_cast<int>(*type) - 1].parameters[row - Src0Rows::FirstParameter];
}

std::string Unavailable(const std::string& value) {
  if (ParseNumber(value)) return "";
  return value.empty() ? "The cell is empty: there is no number to vary."
                       : "The cell holds \"" + value + "\": there is no number to vary.";
}

void OfferFields(const ModelDocument& document, std::vector<OfferedInput>& offered) {
  const struct {
    const char* page;
    const char* row;
    const char* unit;
    const std::string& value;
  } fields[] = {{"Building", "Room volume", "m³", document.roomVolume},
                {"Building", "Base ventilation rate", "1/h", document.baseVentilation},
                {"Conditions", "Initial concentration in air", "ug/m³", document.airInitial}};
  for (const auto& field : fields)
    offered.push_back({{field.page, "", field.row},
                       0,
                       kFieldGroup,
                       field.value,
                       field.unit,
                       Unavailable(field.value),
                       std::string("On the ") + field.page + " page"});
}

// A layer's ten initial slices as one input: their common value, or why
// there is none.
OfferedInput UniformSlices(const ModelDocument& document, const TableKind& kind, int column) {
  const ComponentTable& table = document.table(kind.id);
  OfferedInput input;
  input.name = {kind.title, table.name(column), "Initial concentration"};
  input.column = column;
  input.group = kind.title;
  FoundInput found;
  if (FindInputInColumn(document, kind, column, input.name.row, found).ok())
    input.unit = InputUnit(found);
  input.value = table.grid.cell(column, LayerRows::FirstSlice);
  input.unavailable = Unavailable(input.value);
  input.hint = "The same initial concentration in all ten slices of the layer";
  for (int slice = 1; slice < kLayerSlices && input.unavailable.empty(); ++slice)
    if (ParseNumber(table.grid.cell(column, LayerRows::FirstSlice + slice)) !=
        ParseNumber(input.value)) {
      input.value = "by slice";
      input.unavailable =
          "The slices hold different initial concentrations: only a uniform one can be varied as "
          "one input.";
    }
  return input;
}

void OfferTable(const ModelDocument& document, const TableKind& kind,
                std::vector<OfferedInput>& offered) {
  const ComponentTable& table = document.table(kind.id);
  for (int column = 1; column < table.c_avail; ++column) {
    const std::size_t first = offered.size();
    for (const RowDescription& description : RowsOf(kind.id)) {
      if ((description.demands & kNumber) == 0) continue;
      const bool slice = IsDiffusional(kind.id) && description.row >= LayerRows::FirstSlice;
      if (slice) {
        if (description.row == LayerRows::FirstSlice)
          offered.push_back(UniformSlices(document, kind, column));
        continue;
      }
      const std::string& label = table.grid.cell(0, description.row);
      OfferedInput input;
      input.name = {kind.title, table.name(column),
                    RowName(document, kind, column, description.row, label)};
      input.column = column;
      input.group = kind.title;
      input.value = table.grid.cell(column, description.row);
      input.unavailable = Unavailable(input.value);
      FoundInput found;
      if (FindInputInColumn(document, kind, column, label, found).ok())
        input.unit = InputUnit(found);
      input.hint = label;
      if (kind.id == TableId::Src0) {
        const std::string meaning = SourceParameter(table, column, description.row);
        if (input.unit.empty()) input.unit = UnitIn(meaning);
        if (!meaning.empty()) input.hint = input.name.row + ": " + meaning;
      }
      offered.push_back(std::move(input));
    }
    // Names find the first component of a name: a later namesake has no name of its own.
    int found = 0;
    if (FindComponent(table, table.name(column), found).ok() && found != column)
      for (std::size_t i = first; i < offered.size(); ++i)
        offered[i].unavailable = "Another component of \"" + std::string(kind.title) +
                                 "\" bears the name \"" + table.name(column) +
                                 "\": rename one of them to study it.";
  }
}

}  // namespace

std::vector<OfferedInput> OfferedInputs(const ModelDocument& document) {
  std::vector<OfferedInput> offered;
  OfferFields(document, offered);
  for (const TableKind& kind : TableKinds())
    OfferTable(document, kind, offered);
  return offered;
}

}  // namespace corvane
