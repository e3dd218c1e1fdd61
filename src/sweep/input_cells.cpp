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

Status FindField(const std::string& pageName, const std::string& rowName, InputCell& cell) {
  const std::string page = Lower(Trimmed(pageName));
  const std::string row = Lower(Trimmed(rowName));
  for (const FieldName& field : kFields)
    if (page == field.page && row == field.name) {
      cell.field = field.field;
      return Status::Ok();
    }
  return Status::Fault("no field \"" + rowName + "\" on the page \"" + pageName +
                       "\" (Building: Room volume, Base ventilation rate; Conditions: "
                       "Initial concentration in air)");
}

Status AtLine(const VariedInput& input, const Status& status) {
  return Status::Fault("line " + std::to_string(input.line) + ": " + status.text());
}

}  // namespace

bool IsFieldPage(const std::string& name) {
  const std::string page = Lower(Trimmed(name));
  return page == "building" || page == "conditions";
}

const TableKind* FindTable(const std::string& name) {
  const std::string wanted = Lower(Trimmed(name));
  for (const TableKind& kind : TableKinds())
    if (wanted == Lower(kind.title) || wanted == Lower(kind.pageTitle) ||
        wanted == Lower(kind.gridName))
      return &kind;
  return nullptr;
}

int FindComponent(const ComponentTable& table, const std::string& component) {
  for (int column = 1; column < table.c_avail; ++column)
    if (table.name(column) == component) return column;
  return 0;
}

const RowDescription* FindRow(const ComponentTable& table, const std::string& rowName) {
  const std::string wanted = Lower(Trimmed(rowName));
  for (const RowDescription& description : RowsOf(table.id))
    if (LabelMatches(table.grid.cell(0, description.row), wanted)) return &description;
  return nullptr;
}

Status FindNumberRow(const ComponentTable& table, const std::string& rowName, int& row) {
  const RowDescription* description = FindRow(table, rowName);
  if (!description)
    return Status::Fault("no row \"" + rowName + "\" in the table \"" + table.kind().title + "\"");
  if (!(description->demands & kNumber))
    return Status::Fault("the row \"" + rowName + "\" does not hold a number");
  row = description->row;
  return Status::Ok();
}

Status FindInputCell(const ModelDocument& document, const std::string& tableName,
                     const std::string& component, const std::string& rowName, InputCell& cell) {
  if (IsFieldPage(tableName)) return FindField(tableName, rowName, cell);
  const TableKind* kind = FindTable(tableName);
  if (!kind) return Status::Fault("no table named \"" + tableName + "\"");
  const ComponentTable& table = document.table(kind->id);
  cell.table = kind->id;
  cell.column = FindComponent(table, component);
  if (cell.column == 0)
    return Status::Fault("no component named \"" + component + "\" in the table \"" + kind->title +
                         "\"");
  return FindNumberRow(table, rowName, cell.row);
}

Status FindInputCells(const ModelDocument& document, const std::vector<VariedInput>& inputs,
                      std::vector<InputCell>& cells) {
  std::vector<InputCell> found(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const VariedInput& input = inputs[i];
    if (Status status = FindInputCell(document, input.table, input.component, input.row, found[i]);
        !status.ok())
      return AtLine(input, status);
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (found[earlier] == found[i])
        return AtLine(inputs[i], Status::Fault("the same input as line " +
                                               std::to_string(inputs[earlier].line) +
                                               " (an input may vary only once)"));
  }
  cells = std::move(found);
  return Status::Ok();
}

std::string ValueText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

const std::string& CellText(const ModelDocument& document, const InputCell& cell) {
  switch (cell.field) {
    case DocumentField::kRoomVolume:
      return document.roomVolume;
    case DocumentField::kBaseVentilation:
      return document.baseVentilation;
    case DocumentField::kAirInitial:
      return document.airInitial;
    case DocumentField::kNone:
      break;
  }
  return document.table(cell.table).grid.cell(cell.column, cell.row);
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
