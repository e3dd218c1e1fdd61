#pragma once

// A component column checked as its editor checks it at OK. A model file
// written by hand or by a script never passed through an editor; the compile
// gives its columns the same rules and messages.

#include <string>

#include "document/model_document.h"

namespace corvane {

// The editor's first fault in a column: its message and the table row of the
// field it names. `row` is -1 when the column passes.
struct ColumnFault {
  std::string message;
  int row = -1;

  bool ok() const { return row < 0; }
};

// Checks data column `column` of the table with the rules of the table's
// editor: the diffusional and empirical-source editors' own checks, and for the
// other tables the rules of the table's description, which their editors read.
// Empirical sources of a type the editor does not offer are left to the
// compiler.
ColumnFault CheckColumnAsEditor(const ComponentTable& table, int column);

}  // namespace corvane
