#pragma once

#include <filesystem>

#include "common/status.h"
#include "document/model_document.h"

namespace corvane::cli {

// The label set of the program's current display mode (row labels and the
// output catalogue).
Status ProgramLabelSet(std::filesystem::path& labelSet);

// Opens a model as the window's Open command does, with the row labels of the
// program's current display mode.
Status OpenModel(const std::filesystem::path& modelFile, ModelDocument& document);

}  // namespace corvane::cli
