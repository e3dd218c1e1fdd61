#include "shell/table_commands.h"

#include "document/table_operations.h"

namespace corvane {
namespace {

// The last row of the first list a diffusional column hands to its editor.
constexpr int kLastHeadRow = 8;

}  // namespace

bool GroupEnabled(const ComponentTable& table) {
  return table.c_avail > 2;
}

DiffusionalTransfer DiffusionalTransferLists(const ComponentTable& table, int column) {
  DiffusionalTransfer transfer;
  for (int row = 0; row < table.grid.rowCount(); ++row)
    (row <= kLastHeadRow ? transfer.head : transfer.concentrations)
        .push_back(table.grid.cell(column, row));
  return transfer;
}

void AddDiffusionalColumn(ComponentTable& table, const std::vector<std::string>& texts) {
  table.ensureColumnAtCounter();
  WriteListIntoColumn(table.grid, table.c_avail, texts);
  ++table.c_avail;
}

bool DeleteWithQuestion(ComponentTable& table, int column, Prompts& prompts) {
  if (!table.isUsedColumn(column)) return false;
  if (!prompts.confirm(DeleteQuestion(table, column))) return false;
  return DeleteColumn(table, column);
}

bool ClearVentilationTable(StringGrid& Grid_NN, Prompts& prompts) {
  if (!prompts.confirm(kClearVentilationQuestion)) return false;
  for (int column = 0; column < Grid_NN.columnCount(); ++column)
    for (int row = 1; row < Grid_NN.rowCount(); ++row)
      Grid_NN.setCell(column, row, "");
  return true;
}

std::string CopyAllWithMessage(const StringGrid& grid, Prompts& prompts) {
  std::string text;
  if (Status status = CopyAll(grid, text); !status.ok()) prompts.showMessage(status.text());
  return text;
}

}  // namespace corvane
