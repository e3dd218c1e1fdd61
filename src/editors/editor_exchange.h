#pragma once

#include <string>

#include "common/fault_location.h"
#include "document/number_test.h"
#include "document/table_descriptions.h"

namespace corvane {

// The editor mode of the editor exchange convention.
enum class EditorMode { Add, ViewEdit };

// An editor's fault: the message and the control to focus; for a grid, the row
// of column 1 to select.
inline CheckOutcome FieldFault(std::string message, std::string control, int row = -1) {
  CheckOutcome outcome;
  outcome.status = Status::Fault(std::move(message));
  outcome.location.control = std::move(control);
  if (row >= 0) {
    outcome.location.column = 1;
    outcome.location.row = row;
  }
  return outcome;
}

}  // namespace corvane
