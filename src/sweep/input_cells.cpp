#include "sweep/input_cells.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "document/table_descriptions.h"

namespace corvane {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A row label matches the name in full or without its trailing "(unit)".
bool LabelMatches(const std::string& label, const std::string& wanted) {
  const std::string text = Lower(Trimmed(label));
  if (text == wanted) return true;
  const auto unit = text.rfind(" (");
  return unit != std::string::npos && text.back() == ')' && Trimmed(text.substr(0, unit)) == wanted;
}

struct FieldName {
  const char* page;
  const char* name;
  DocumentField field;
};

constexpr FieldName kFields[] = {
    {"building", "room volume", DocumentField::kRoomVolume},
    {"building", "base ventilation rate", DocumentField::kBaseVentilation},
    {"conditions", "initial concentration in air", DocumentField::kAirInitial},
};

const TableKind* FindTable(const std::string& name) {
  const std::string wanted = Lower(Trimmed(name));
  for (const TableKind& kind : TableKinds())
    if (wanted == Lower(kind.title) || wanted == Lower(kind.pageTitle) ||
        wanted == Lower(kind.gridName))
      return &kind;
  return nullptr;
}

Status AtLine(const VariedInput& input, const std::string& message) {
  return Status::Fault("line " + std::to_string(input.line) + ": " + message);
}

Status FindField(const VariedInput& input, InputCell& cell) {
  const std::string page = Lower(Trimmed(input.table));
  const std::string row = Lower(Trimmed(input.row));
  for (const FieldName& field : kFields)
    if (page == field.page && row == field.name) {
      cell.field = field.field;
      return Status::Ok();
    }
  return AtLine(input, "no field \"" + input.row + "\" on the page \"" + input.table +
                           "\" (Building: Room volume, Base ventilation rate; Conditions: "
                           "Initial concentration in air)");
}

Status FindCell(const ModelDocument& document, const VariedInput& input, InputCell& cell) {
  const std::string page = Lower(Trimmed(input.table));
  if (page == "building" || page == "conditions") return FindField(input, cell);
  const TableKind* kind = FindTable(input.table);
  if (!kind) return AtLine(input, "no table named \"" + input.table + "\"");
  const ComponentTable& table = document.table(kind->id);
  cell.table = kind->id;
  cell.column = 0;
  for (int column = 1; column < table.c_avail && cell.column == 0; ++column)
    if (table.name(column) == input.component) cell.column = column;
  if (cell.column == 0)
    return AtLine(input, "no component named \"" + input.component + "\" in the table \"" +
                             kind->title + "\"");
  const std::string wanted = Lower(Trimmed(input.row));
  for (const RowDescription& row : RowsOf(kind->id)) {
    if (!LabelMatches(table.grid.cell(0, row.row), wanted)) continue;
    if (!(row.demands & kNumber))
      return AtLine(input, "the row \"" + input.row + "\" does not hold a number");
    cell.row = row.row;
    return Status::Ok();
  }
  return AtLine(input, "no row \"" + input.row + "\" in the table \"" + kind->title + "\"");
}

}  // namespace

Status FindInputCells(const ModelDocument& document, const std::vector<VariedInput>& inputs,
                      std::vector<InputCell>& cells) {
  std::vector<InputCell> found(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (Status status = FindCell(document, inputs[i], found[i]); !status.ok()) return status;
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (found[earlier] == found[i])
        return AtLine(inputs[i], "the same input as line " + std::to_string(inputs[earlier].line) +
                                     " (an input may vary only once)");
  }
  cells = std::move(found);
  return Status::Ok();
}

std::string ValueText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

void WriteValue(ModelDocument& document, const InputCell& cell, double value) {
  switch (cell.field) {
    case DocumentField::kRoomVolume:
      document.roomVolume = ValueText(value);
      return;
    case DocumentField::kBaseVentilation:
      document.baseVentilation = ValueText(value);
      return;
    case DocumentField::kAirInitial:
      document.airInitial = ValueText(value);
      return;
    case DocumentField::kNone:
      break;
  }
  document.table(cell.table).grid.setCell(cell.column, cell.row, ValueText(value));
}

}  // namespace corvane
