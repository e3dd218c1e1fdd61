#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"
#include "compiler/model_records.h"

namespace corvane {

// What the report's header says besides the model: the model's file name
// without folder, and the date and time of the report.
struct ReportHeader {
  std::string fileName;
  std::string date;
  std::string time;
};

// The current date and time in the user's short date and long time formats.
ReportHeader HeaderNow(const std::string& fileName);

// Reads the output catalogue (outputOptions.txt of a label set), one entry per
// line. A missing file is an I/O failure.
Status LoadOutputCatalogue(const std::filesystem::path& labelSet, std::vector<std::string>& lines);

// The Inspect report of a compiled model, line by line: building, every kind of
// component with its derived geometry and initial state, the conditions and the
// chosen output data types, described by the catalogue's lines. Fails with a
// clear message when the catalogue has no line for a chosen option.
Status InspectReport(const CompiledModel& compiled, const ReportHeader& header,
                     const std::vector<std::string>& catalogue, std::vector<std::string>& lines);

// The Inspect report of a model compiled from `modelFile`, dated now, with the
// output data types described by the catalogue of `labelSet`.
Status InspectModel(const CompiledModel& compiled, const std::filesystem::path& modelFile,
                    const std::filesystem::path& labelSet, std::vector<std::string>& lines);

}  // namespace corvane
