#pragma once

#include <string>

#include "common/fault_location.h"
#include "document/model_document.h"
#include "document/string_grid.h"

namespace corvane {

// Searches one row of a table with `dataColumns` data columns for a text that
// occurs more than once (exact, case-sensitive comparison; empty texts never
// count). Returns the last such text found, scanning column by column, or empty.
std::string FindDuplicateName(const StringGrid& grid, int row, int dataColumns);

// Runs the search on the names (row 1) of a component table. On a find the
// status is "Duplicate names found: " + the quoted name, and the location is
// the table's page and sub-page with row 1 of the first column holding it.
CheckOutcome CheckDuplicateNames(const ComponentTable& table);

}  // namespace corvane
