#include "compiler/compile_context.h"

#include "common/text_encoding.h"
#include "document/number_test.h"

namespace corvane {

int CompileContext::allocate(double initial) {
  compiled.y.push_back(initial);
  compiled.model.dim = static_cast<int>(compiled.y.size());
  return compiled.model.dim;
}

double CompileContext::number(const ComponentTable& table, int column, int row) {
  std::string text = Trim(Cell(table, column, row));
  if (std::optional<double> value = ParseNumber(text)) return *value;
  fault(table, column, row, "\"" + text + "\" is not a number");
  return 0;
}

void CompileContext::fault(const ComponentTable& table, int column, int row,
                           const std::string& problem) {
  if (failed()) return;
  const TableKind& kind = table.kind();
  std::string label = Trim(Cell(table, 0, row));
  std::string message = std::string(kind.title) + ", \"" + table.name(column) + "\" (column " +
                        std::to_string(column) + "), row " + std::to_string(row);
  if (!label.empty()) message += " (" + label + ")";
  outcome_ = {Status::Fault(message + ": " + problem),
              {kind.page, kind.subPage, kind.gridName, column, row}};
}

}  // namespace corvane
