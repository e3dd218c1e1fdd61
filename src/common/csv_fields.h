#pragma once

// Splitting a line of CSV text into its fields, where a field in double
// quotes may hold commas and doubled double quotes. (Lines: SplitLines.)

#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> CsvFields(const std::string& line);

}  // namespace corvane
