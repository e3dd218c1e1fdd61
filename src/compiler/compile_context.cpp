/*
 * Implements the context shared by every compile step. allocate grows the initial state and keeps
 * model.dim equal to its size. number converts a trimmed cell, falling back to 0. fault keeps only
 * the first problem.
 */
#include "compiler/compile_context.h"

#include "common/text_encoding.h"
#include "compiler/model_checks.h"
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
  if (!failed()) outcome_ = CellFault(table, column, row, problem);
}

}  // namespace corvane
