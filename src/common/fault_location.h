#pragma once

#include <string>

#include "common/status.h"

namespace corvane {

// The main window's pages, as FaultLocation::page numbers them.
inline constexpr const char* kPageNames[] = {"Building",    "Sources",    "Sinks", "Settled Dust",
                                             "Airborne PM", "Conditions", "Output"};

// Where a fault lies in the main window: the page and sub-page to bring to the
// front, the control to focus (its name, for example "Edit_V0" or "Grid_KD"),
// and for a table the cell to select. -1 and an empty name mean "none".
struct FaultLocation {
  int page = -1;
  int subPage = -1;
  std::string control;
  int column = -1;
  int row = -1;

  bool operator==(const FaultLocation&) const = default;
};

// The outcome of a check that can point at its fault.
struct CheckOutcome {
  Status status = Status::Ok();
  FaultLocation location;

  bool ok() const { return status.ok(); }
};

}  // namespace corvane
