#pragma once

// Inputs of a model named as users name them, and where they live in the
// model document: a cell of a component table, or a field of the Building or
// Conditions page. Sweeps, fits and Python find their inputs here.
//
// A table is named by its title ("Diffusional sources"), its page title in
// the model file ("Sources(1): Diffusion") or its grid ("Grid_KD"); the pages
// "Building" and "Conditions" name the fields "Room volume", "Base
// ventilation rate" and "Initial concentration in air". A component is named
// by its name, a row by its label. Names match as NameMatches says (letter
// case, a unit left out or written in ASCII); a name that matches nothing is
// answered with the closest valid ones. A diffusional layer's row "Initial
// concentration" without a slice names its ten slices at once: a uniform
// initial concentration.

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "document/table_descriptions.h"

namespace corvane {

// An input as a user names it; `component` is empty for a page's field.
// `line` is where a description names it, for messages (0 when none does).
struct InputName {
  std::string table;
  std::string component;
  std::string row;
  int line = 0;
};

enum class DocumentField { kNone, kRoomVolume, kBaseVentilation, kAirInitial };

struct InputCell {
  DocumentField field = DocumentField::kNone;  // kNone: the table cell below
  TableId table = TableId::KD;
  int column = 0;
  int row = 0;

  bool operator==(const InputCell&) const = default;
};

// An input found in a document.
struct FoundInput {
  std::vector<InputCell> cells;  // one, or a layer's ten initial slices
  bool holdsNumber = true;
  std::string label;  // the row's label or the field's name, with its unit
};

// "component: row" or the field's name alone, as results name an input.
std::string InputTitle(const InputName& name);

// True for "Building" and "Conditions", the pages whose fields are inputs.
bool IsFieldPage(std::string_view name);

// The table named by its title, page title or grid.
Status FindTable(std::string_view name, const TableKind*& kind);

// The column of the table's component of that name (an exact name first,
// then one that differs in letter case only).
Status FindComponent(const ComponentTable& table, std::string_view name, int& column);

// The input in the given column of a table.
Status FindInputInColumn(const ModelDocument& document, const TableKind& kind, int column,
                         std::string_view row, FoundInput& input);

// The input `name` names.
Status FindInput(const ModelDocument& document, const InputName& name, FoundInput& input);

// True when two inputs name a cell in common: only one of their values would
// reach the model.
bool SharesACell(const FoundInput& a, const FoundInput& b);

// Each input of a description, holding a number, none named twice in any of
// the ways above (only one of its values would reach the model). A fault
// names the input's line.
Status FindNumberInputs(const ModelDocument& document, const std::vector<InputName>& names,
                        std::vector<FoundInput>& inputs);

// The text the cell or field holds.
const std::string& CellText(const ModelDocument& document, const InputCell& cell);

// Writes `value` into every cell of the input as the shortest text that reads
// back as the same number.
void WriteValue(ModelDocument& document, const FoundInput& input, double value);
void WriteValue(ModelDocument& document, const InputCell& cell, double value);
// Writes a text into a row that holds texts (a name, a choice).
void WriteText(ModelDocument& document, const FoundInput& input, const std::string& text);

// The unit of the input, as its label gives it ("m2/h", in ASCII); empty for
// a label without one.
std::string InputUnit(const FoundInput& input);

}  // namespace corvane
