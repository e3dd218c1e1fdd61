#pragma once

// Where a varied input lives in the model document, and how a sampled value
// is written there: a cell of a component table, or a field of the building
// or conditions page.

#include <string>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "document/table_descriptions.h"
#include "sweep/sweep_description.h"

namespace corvane {

enum class DocumentField { kNone, kRoomVolume, kBaseVentilation, kAirInitial };

struct InputCell {
  DocumentField field = DocumentField::kNone;  // kNone: the table cell below
  TableId table = TableId::KD;
  int column = 0;
  int row = 0;

  bool operator==(const InputCell&) const = default;
};

// True for "Building" and "Conditions", the pages whose fields are inputs.
bool IsFieldPage(const std::string& name);
// The table named by its title, page title or grid (any letter case); null
// when there is none.
const TableKind* FindTable(const std::string& name);
// The column of the table's component of that name; 0 when there is none.
int FindComponent(const ComponentTable& table, const std::string& component);
// The row labelled `rowName`, with or without its unit; null when there is none.
const RowDescription* FindRow(const ComponentTable& table, const std::string& rowName);
// The row of a number labelled `rowName`, with or without its unit.
Status FindNumberRow(const ComponentTable& table, const std::string& rowName, int& row);

// Finds one input, named as below; a fault says what was not found.
Status FindInputCell(const ModelDocument& document, const std::string& table,
                     const std::string& component, const std::string& row, InputCell& cell);

// Finds each input in the document (with its row labels loaded). A table is
// named by its title ("Diffusional sources"), its page title in the model file
// ("Sources(1): Diffusion") or its grid ("Grid_KD"); "Building" and
// "Conditions" name the fields "Room volume", "Base ventilation rate" and
// "Initial concentration in air". A row is named by its label, with or
// without the unit in parentheses; letter case does not matter. An input named
// twice, in any of these ways, is refused: only one of its values would reach
// the model. A fault names the input's line.
Status FindInputCells(const ModelDocument& document, const std::vector<VariedInput>& inputs,
                      std::vector<InputCell>& cells);

// The value as the shortest text that reads back as the same number.
std::string ValueText(double value);

// The text the input's cell or field holds.
const std::string& CellText(const ModelDocument& document, const InputCell& cell);

void WriteValue(ModelDocument& document, const InputCell& cell, double value);

}  // namespace corvane
