#pragma once

#include "common/fault_location.h"
#include "document/model_document.h"

namespace corvane {

inline constexpr const char* kUnmatchedArea = "Unmatched surface area for double-layer source";

// The checks that run before every compile, in their fixed order, stopping at
// the first fault: component limits, duplicate names, the building page, the
// area match of double layers, the conditions page, the output selection, and
// every component column with the rules of its editor (a model file edited by
// hand gets the editors' protection). The document is never changed.
CheckOutcome CheckModel(const ModelDocument& document);

// A fault in a component cell, located at the cell, its message naming the
// table, the component, the row and its label, then the problem.
CheckOutcome CellFault(const ComponentTable& table, int column, int row,
                       const std::string& problem);

// "OK" when `added` more columns fit within the limit on all the columns of the
// table (every table but the diffusional ones, whose limits count single and
// double layers apart); otherwise the limit's message, as the check gives it.
Status RoomForColumns(const ComponentTable& table, int added);

}  // namespace corvane
