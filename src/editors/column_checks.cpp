#include "editors/column_checks.h"

#include "common/text_encoding.h"
#include "document/number_test.h"
#include "editors/column_editor.h"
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

double Value(const ComponentTable& table, int column, int row) {
  return ParseNumber(Trim(table.grid.cell(column, row))).value_or(0);
}

// Whether a row applies in a column: always, or while the list it depends on
// holds the entry it needs. The list cell is read as the compiler reads it, by
// its first character, without the editor's demand that an entry be picked;
// the compiler reports a cell that names no entry.
bool Applies(const ComponentTable& table, int column, const RowDescription& row) {
  const char* needed = EntryNeeded(row);
  if (!needed) return true;
  int listRow = ListRowHolding(table.id, needed);
  return listRow >= 0 && Picks(table.grid.cell(column, listRow), needed);
}

// The rules of the table's description in the order its editor checks them:
// each row's input-value check, then the rows below one, then the rules between
// rows (which the editor leaves to the compiler).
ColumnFault CheckDescribedRows(const ComponentTable& table, int column) {
  const TableDescription& description = DescriptionOf(table.id);
  for (const RowDescription& row : description.rows)
    if (row.row >= kNameRow && !row.isList() && Applies(table, column, row))
      if (Status status = InputCheck(table.grid.cell(column, row.row), row.demands); !status.ok())
        return {status.text(), row.row};
  for (const RowDescription& row : description.rows)
    if (row.belowOne && Applies(table, column, row))
      if (Status status = CheckBelowOne(table.grid.cell(column, row.row)); !status.ok())
        return {status.text(), row.row};
  for (const SmallerThan& rule : description.smallerThan)
    if (!(Value(table, column, rule.row) < Value(table, column, rule.largerRow)))
      return {rule.message, rule.row};
  return {};
}

}  // namespace

ColumnFault CheckColumnAsEditor(const ComponentTable& table, int column) {
  if (IsDiffusional(table.id)) return CheckDiffusional(table, column);
  if (table.id == TableId::Src0) return CheckEmpirical(table, column);
  return CheckDescribedRows(table, column);
}

}  // namespace corvane
