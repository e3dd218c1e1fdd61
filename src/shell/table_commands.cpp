#include "shell/table_commands.h"

#include "document/table_descriptions.h"
#include "document/table_operations.h"

namespace corvane {
bool GroupEnabled(const ComponentTable& table) {
  return table.c_avail > 2;
}

DiffusionalTransfer DiffusionalTransferLists(const ComponentTable& table, int column) {
  DiffusionalTransfer transfer;
  for (int row = 0; row < table.grid.rowCount(); ++row)
    (row < LayerRows::FirstSlice ? transfer.head : transfer.concentrations)
        .push_back(table.grid.cell(column, row));
  return transfer;
}

void AddDiffusionalColumn(ComponentTable& table, const std::vector<std::string>& texts) {
  table.ensureColumnAtCounter();
  WriteListIntoColumn(table.grid, table.c_avail, texts);
  ++table.c_avail;
}

std::vector<std::string> EditorTransferTexts(const ComponentTable& table, int column) {
  std::vector<std::string> texts;
  for (int row = kNameRow; row < table.grid.rowCount(); ++row)
    texts.push_back(table.grid.cell(column, row));
  return texts;
}

void AddEditorColumn(ComponentTable& table, const std::vector<std::string>& texts) {
  table.ensureColumnAtCounter();
  WriteEditorTexts(table, table.c_avail, texts);
  ++table.c_avail;
}

void WriteEditorTexts(ComponentTable& table, int column, const std::vector<std::string>& texts) {
  int row = kNameRow;
  for (const std::string& text : texts)
    if (row < table.grid.rowCount()) table.grid.setCell(column, row++, text);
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
