#include "study/input_cells.h"

#include "common/number_format.h"
#include "study/name_matching.h"

namespace corvane {
namespace {

struct FieldName {
  const char* page;
  const char* label;  // as the page shows it
  const char* unit;
  DocumentField field;
};

constexpr FieldName kFields[] = {
    {"Building", "Room volume (m\u00b3)", "m3", DocumentField::kRoomVolume},
    {"Building", "Base ventilation rate (1/h)", "1/h", DocumentField::kBaseVentilation},
    {"Conditions", "Initial concentration in air (ug/m\u00b3)", "ug/m3",
     DocumentField::kAirInitial},
};

const FieldName* FieldOf(DocumentField field) {
  for (const FieldName& name : kFields)
    if (name.field == field) return &name;
  return nullptr;
}

Status FindField(std::string_view page, std::string_view row, FoundInput& input) {
  std::vector<std::string> labels;
  for (const FieldName& field : kFields) {
    if (!NameMatches(field.page, page)) continue;
    if (NameMatches(field.label, row)) {
      input = {{InputCell{field.field}}, true, field.label};
      return Status::Ok();
    }
    labels.emplace_back(field.label);
  }
  return Status::Fault("no field \"" + std::string(row) + "\" on the page \"" + std::string(page) +
                       "\"" + SuggestionText(row, labels));
}

// A layer's "Initial concentration" without a slice: its ten slices' rows.
bool NamesEverySlice(const TableKind& kind, std::string_view row) {
  return IsDiffusional(kind.id) && NameMatches("Initial concentration (ug/m\u00b3)", row);
}

FoundInput EverySlice(const ComponentTable& table, int column) {
  FoundInput input;
  for (int slice = 0; slice < kLayerSlices; ++slice)
    input.cells.push_back({DocumentField::kNone, table.id, column, LayerRows::FirstSlice + slice});
  // The first slice's label without the slice: its unit as the label set writes it.
  input.label = table.grid.cell(0, LayerRows::FirstSlice);
  if (const auto slice = input.label.find(", slice 0"); slice != std::string::npos)
    input.label.erase(slice, 9);
  return input;
}

Status AtLine(const InputName& name, const Status& status) {
  if (status.ok() || name.line == 0) return status;
  return Status::Fault("line " + std::to_string(name.line) + ": " + status.text());
}

}  // namespace

bool SharesACell(const FoundInput& a, const FoundInput& b) {
  for (const InputCell& x : a.cells)
    for (const InputCell& y : b.cells)
      if (x == y) return true;
  return false;
}

std::string InputTitle(const InputName& name) {
  return name.component.empty() ? name.row : name.component + ": " + name.row;
}

bool IsFieldPage(std::string_view name) {
  return NameMatches("Building", name) || NameMatches("Conditions", name);
}

Status FindTable(std::string_view name, const TableKind*& kind) {
  std::vector<std::string> titles;
  for (const TableKind& k : TableKinds()) {
    if (NameKey(name) == NameKey(k.title) || NameKey(name) == NameKey(k.pageTitle) ||
        NameKey(name) == NameKey(k.gridName)) {
      kind = &k;
      return Status::Ok();
    }
    titles.emplace_back(k.title);
  }
  return Status::Fault("no table \"" + std::string(name) + "\"" + SuggestionText(name, titles));
}

Status FindComponent(const ComponentTable& table, std::string_view name, int& column) {
  std::vector<std::string> names;
  for (int c = 1; c < table.c_avail; ++c) {
    if (table.name(c) == name) {
      column = c;
      return Status::Ok();
    }
    names.push_back(table.name(c));
  }
  for (int c = 1; c < table.c_avail; ++c)
    if (NameKey(table.name(c)) == NameKey(name)) {
      column = c;
      return Status::Ok();
    }
  return Status::Fault("no component \"" + std::string(name) + "\" in \"" + table.kind().title +
                       "\"" + SuggestionText(name, names));
}

Status FindInputInColumn(const ModelDocument& document, const TableKind& kind, int column,
                         std::string_view row, FoundInput& input) {
  const ComponentTable& table = document.table(kind.id);
  std::vector<std::string> labels;
  for (const RowDescription& description : RowsOf(kind.id)) {
    const std::string& label = table.grid.cell(0, description.row);
    if (NameMatches(label, row)) {
      input = {{InputCell{DocumentField::kNone, kind.id, column, description.row}},
               (description.demands & kNumber) != 0,
               label};
      return Status::Ok();
    }
    labels.push_back(label);
  }
  if (NamesEverySlice(kind, row)) {
    input = EverySlice(table, column);
    return Status::Ok();
  }
  return Status::Fault("no row \"" + std::string(row) + "\" in \"" + kind.title + "\"" +
                       SuggestionText(row, labels));
}

Status FindInput(const ModelDocument& document, const InputName& name, FoundInput& input) {
  if (IsFieldPage(name.table)) return FindField(name.table, name.row, input);
  const TableKind* kind = nullptr;
  if (Status found = FindTable(name.table, kind); !found.ok()) return found;
  int column = 0;
  if (Status found = FindComponent(document.table(kind->id), name.component, column); !found.ok())
    return found;
  return FindInputInColumn(document, *kind, column, name.row, input);
}

Status FindNumberInputs(const ModelDocument& document, const std::vector<InputName>& names,
                        std::vector<FoundInput>& inputs) {
  std::vector<FoundInput> found(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Status status = FindInput(document, names[i], found[i]); !status.ok())
      return AtLine(names[i], status);
    if (!found[i].holdsNumber)
      return AtLine(names[i],
                    Status::Fault("the row \"" + found[i].label + "\" does not hold a number"));
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (SharesACell(found[earlier], found[i]))
        return AtLine(names[i], Status::Fault("the same input as line " +
                                              std::to_string(names[earlier].line) +
                                              " (an input may be named only once)"));
  }
  inputs = std::move(found);
  return Status::Ok();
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
  const std::string text = ValueText(value);
  switch (cell.field) {
    case DocumentField::kRoomVolume:
      document.roomVolume = text;
      return;
    case DocumentField::kBaseVentilation:
      document.baseVentilation = text;
      return;
    case DocumentField::kAirInitial:
      document.airInitial = text;
      return;
    case DocumentField::kNone:
      break;
  }
  document.table(cell.table).grid.setCell(cell.column, cell.row, text);
}

void WriteValue(ModelDocument& document, const FoundInput& input, double value) {
  for (const InputCell& cell : input.cells)
    WriteValue(document, cell, value);
}

void WriteText(ModelDocument& document, const FoundInput& input, const std::string& text) {
  for (const InputCell& cell : input.cells)
    if (cell.field == DocumentField::kNone)
      document.table(cell.table).grid.setCell(cell.column, cell.row, text);
}

std::string InputUnit(const FoundInput& input) {
  if (const FieldName* field = FieldOf(input.cells.front().field)) return field->unit;
  const std::string& label = input.label;
  const auto open = label.rfind(" (");
  if (open == std::string::npos || label.back() != ')') return "";
  return label.substr(open + 2, label.size() - open - 3);
}

}  // namespace corvane
