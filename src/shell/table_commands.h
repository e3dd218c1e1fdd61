#pragma once

#include <string>
#include <vector>

#include "document/model_document.h"
#include "document/string_grid.h"
#include "shell/prompts.h"

namespace corvane {

inline constexpr const char* kClearVentilationQuestion = "Clear all data in the table?";

// A "Group" button is enabled while its table has at least two used columns.
bool GroupEnabled(const ComponentTable& table);

// The texts a diffusional column hands to its editor: rows 0 to 8, and rows 9
// down to the table's last row.
struct DiffusionalTransfer {
  std::vector<std::string> head;
  std::vector<std::string> concentrations;
};
DiffusionalTransfer DiffusionalTransferLists(const ComponentTable& table, int column);

// Writes an accepted editor's list into the column at the counter and counts it.
void AddDiffusionalColumn(ComponentTable& table, const std::vector<std::string>& texts);

// The texts the other tables' columns exchange with their editors: rows 1 to
// the last row.
std::vector<std::string> EditorTransferTexts(const ComponentTable& table, int column);

// Puts an accepted editor's texts into rows 1 .. of the column at the counter
// and counts it, or into the same rows of an edited column.
void AddEditorColumn(ComponentTable& table, const std::vector<std::string>& texts);
void WriteEditorTexts(ComponentTable& table, int column, const std::vector<std::string>& texts);

// Delete with its question: nothing happens unless `column` is a used data
// column and the user answers Yes. True when the column was deleted.
bool DeleteWithQuestion(ComponentTable& table, int column, Prompts& prompts);

// Empties rows 1 .. last of the ventilation-change table after asking; the
// header row stays. True when it was cleared.
bool ClearVentilationTable(StringGrid& Grid_NN, Prompts& prompts);

// Copy All of an output table: the text for the clipboard, or the message
// "No data to copy." shown in a plain box (and an empty text).
std::string CopyAllWithMessage(const StringGrid& grid, Prompts& prompts);

}  // namespace corvane
