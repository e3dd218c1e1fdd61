#pragma once

#include <string>

#include "common/fault_location.h"
#include "document/number_test.h"

namespace corvane {

// The editor mode of the editor exchange convention.
enum class EditorMode { Add, ViewEdit };

// A field or row that does not apply.
inline constexpr const char* kNotApplicable = "n.a.";

// The usual demands of the input-value check.
inline constexpr int kRequiredPositive = kRequired | kNumber | kGreaterThanZero;
inline constexpr int kRequiredNotNegative = kRequired | kNumber | kNotNegative;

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
