#include "editors/column_checks.h"

#include "common/text_encoding.h"
#include "document/number_test.h"
#include "editors/component_editors.h"
#include "editors/diffusional_editor.h"
#include "editors/empirical_source_editor.h"
#include "shell/table_commands.h"

namespace corvane {
namespace {

ColumnFault AtRow(const CheckOutcome& outcome, int row) {
  return {outcome.status.text(), row};
}

// The table row a diffusional editor's field edits.
int DiffusionalRow(const FaultLocation& field) {
  if (field.control == "Edit_tt") return LayerRows::Removal;
  if (field.control == "Grid_C0") return LayerRows::FirstSlice + field.row - 1;
  return std::stoi(field.control.substr(4));  // "Edit1" .. "Edit6": rows 1 .. 6
}

ColumnFault CheckDiffusional(const ComponentTable& table, int column) {
  DiffusionalTransfer texts = DiffusionalTransferLists(table, column);
  CheckOutcome outcome = CheckDiffusionalFields(FieldsFromColumn(texts.head, texts.concentrations),
                                                table.id == TableId::KD ? 'S' : 'N');
  if (outcome.ok()) return {};
  return AtRow(outcome, DiffusionalRow(outcome.location));
}

ColumnFault CheckEmpirical(const ComponentTable& table, int column) {
  EmpiricalFields fields = EmpiricalFieldsFromColumn(EditorTransferTexts(table, column));
  if (fields.model == 0) return {};  // a type only a model file holds
  CheckOutcome outcome = CheckEmpiricalFields(fields);
  if (outcome.ok()) return {};
  const std::string& control = outcome.location.control;
  int row = control == "Edit_p1"   ? Src0Rows::FirstParameter
            : control == "Edit_p2" ? Src0Rows::FirstParameter + 1
                                   : Src0Rows::Name;
  return AtRow(outcome, row);
}

// The layout as the table reads a list cell: by its first character ("C",
// "Constant"), without the editor's demand that an entry be picked; the
// compiler reports a cell that names no entry.
ColumnEditorLayout AsTableReadsLists(ColumnEditorLayout layout) {
  for (EditorRow& row : layout.rows)
    if (row.isList()) {
      row.match = ListMatch::FirstCharacter;
      row.unselectedMessage.clear();
    }
  return layout;
}

ColumnFault CheckWithLayout(const ComponentTable& table, int column,
                            const ColumnEditorLayout& editorLayout) {
  const ColumnEditorLayout layout = AsTableReadsLists(editorLayout);
  CheckOutcome outcome =
      CheckColumnFields(layout, FieldsFromColumnTexts(layout, EditorTransferTexts(table, column)));
  if (outcome.ok()) return {};
  for (std::size_t field = 0; field < layout.rows.size(); ++field)
    if (layout.rows[field].control == outcome.location.control)
      return AtRow(outcome, kNameRow + static_cast<int>(field));
  return AtRow(outcome, kNameRow);
}

// The film is what takes the compound up: a core as large as its particle
// leaves no film, whose concentration is then a division by zero, and a larger
// one is no particle at all. The editor leaves this to the compiler.
ColumnFault CheckFilmParticle(const ComponentTable& table, int column) {
  double diameter = ParseNumber(Trim(table.grid.cell(column, APM3Rows::Diameter))).value_or(0);
  double core = ParseNumber(Trim(table.grid.cell(column, APM3Rows::CoreDiameter))).value_or(0);
  if (core < diameter) return {};
  return {"The diameter of the solid core must be smaller than the diameter of the particle",
          APM3Rows::CoreDiameter};
}

}  // namespace

ColumnFault CheckColumnAsEditor(const ComponentTable& table, int column) {
  if (IsDiffusional(table.id)) return CheckDiffusional(table, column);
  if (table.id == TableId::Src0) return CheckEmpirical(table, column);
  ColumnFault fault = CheckWithLayout(table, column, *ColumnEditorFor(table.id));
  if (fault.ok() && table.id == TableId::APM3) return CheckFilmParticle(table, column);
  return fault;
}

}  // namespace corvane
