#pragma once

// Splitting CSV text: into lines (LF or CR LF ends), and a line into its
// fields, where a field in double quotes may hold commas and doubled double
// quotes.

#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> CsvLines(const std::string& text);

std::vector<std::string> CsvFields(const std::string& line);

}  // namespace corvane
