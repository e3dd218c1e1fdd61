#pragma once

// A fit description: which model, which measurement files, which inputs are
// estimated (named as a sweep names its inputs) within which bounds, how the
// model runs and from how many starts. Read from a TOML file; every fault
// names the file's line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "sweep/sweep_description.h"

namespace corvane {

// An estimated input: a cell of a component table (table, component, row) or
// a field of the building or conditions page, searched from `start` between
// `min` and `max`. On a logarithmic scale the search and the intervals work
// on the decimal logarithm of the value.
struct FitParameter {
  std::string table;
  std::string component;
  std::string row;
  double start = 0;
  double min = 0;
  double max = 0;
  bool logarithmic = false;
  int line = 0;
};

// A measurement file, its weight in the fit, and the line that names it.
struct MeasurementFile {
  std::filesystem::path file;  // absolute
  double weight = 1;
  int line = 0;
};

struct FitDescription {
  std::filesystem::path file;   // the description itself
  std::filesystem::path model;  // absolute
  std::vector<MeasurementFile> measurements;
  std::vector<FitParameter> parameters;
  VariantSolving solving{"bdf", "specified",
                         ""};  // the stiff solver unless the file says otherwise
  int starts = 1;              // the first from the start values, the others drawn
  std::uint64_t seed = 1;
};

// Parses the text of a fit file; relative paths are taken from its folder.
// A fault gives "line N: ..." as the status text.
Status ParseFitDescription(std::string_view text, const std::filesystem::path& fitFile,
                           FitDescription& description);

// Reads and parses a fit file; an unreadable file is an I/O failure.
Status ReadFitDescription(const std::filesystem::path& fitFile, FitDescription& description);

// How a parameter is named in the estimates: "component: row" or the row.
std::string ParameterName(const FitParameter& parameter);

// The parameter as the input a sweep would vary, to find its cell.
VariedInput AsInput(const FitParameter& parameter);

}  // namespace corvane
