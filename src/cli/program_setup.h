#pragma once

#include <filesystem>

#include "common/status.h"
#include "document/model_document.h"

namespace corvane::cli {

// Opens a model as the window's Open command does, with the row labels of the
// program's current display mode.
Status OpenModel(const std::filesystem::path& modelFile, ModelDocument& document);

}  // namespace corvane::cli
