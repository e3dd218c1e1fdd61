#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/status.h"
#include "document/model_document.h"

namespace corvane::cli {

// The label set of the program's current display mode (row labels and the
// output catalogue). Reads only: no folder needs to be writable.
Status ProgramLabelSet(std::filesystem::path& labelSet);

// Reports that the program's own files cannot be read and returns the exit
// code of a file that cannot be read.
int ReportSetupFailure(const Status& status);

// Reads a model file's bytes; on failure reports it and returns the exit code
// of a file that cannot be read.
std::optional<int> ReadModelBytes(const std::filesystem::path& modelFile, std::string& bytes);

// Loads the row labels of the program's current display mode into the
// document; on failure reports it and returns the exit code of a file that
// cannot be read.
std::optional<int> LoadProgramLabels(ModelDocument& document);

// Opens a model into a new document with the row labels of the program's
// current display mode, as the window's Open command does. On failure reports
// it and returns the exit code: a file that cannot be read, or a model fault
// for a file that was read but is malformed.
std::optional<int> OpenModel(const std::filesystem::path& modelFile, ModelDocument& document);

}  // namespace corvane::cli
