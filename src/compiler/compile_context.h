#pragma once

#include <string>

#include "common/fault_location.h"
#include "compiler/model_records.h"
#include "document/model_document.h"

namespace corvane {

// What the compile steps build, and the first cell that would not convert.
class CompileContext {
 public:
  CompiledModel compiled;

  model_t& model() { return compiled.model; }

  // Creates the next state variable with its initial value; returns its number.
  int allocate(double initial);

  // The number in a component cell (blanks around it ignored). A cell that is
  // not a number records a fault naming the table, the component and the row,
  // and reads as 0 so that the step can finish; the compile then fails.
  double number(const ComponentTable& table, int column, int row);

  // Records a fault in a cell, unless an earlier one is recorded.
  void fault(const ComponentTable& table, int column, int row, const std::string& problem);

  bool failed() const { return !outcome_.ok(); }
  const CheckOutcome& outcome() const { return outcome_; }

 private:
  CheckOutcome outcome_;
};

// The text of a cell.
inline const std::string& Cell(const ComponentTable& table, int column, int row) {
  return table.grid.cell(column, row);
}

}  // namespace corvane
