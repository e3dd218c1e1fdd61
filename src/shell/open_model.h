#pragma once

#include <filesystem>

#include "common/status.h"
#include "document/model_document.h"

namespace corvane {

// Opens a model file as the Open command does: the nine tables are emptied and
// their row labels reloaded from the label set, then the file is read. Returns
// the label load's or the reader's failure; the tables are then left cleared.
Status OpenModelDocument(ModelDocument& document, const std::filesystem::path& modelFile,
                         const std::filesystem::path& labelSet);

}  // namespace corvane
