#pragma once

#include <filesystem>

#include "common/status.h"
#include "document/model_document.h"
#include "document/string_grid.h"

namespace corvane {

inline constexpr const char* kMissingSystemFiles =
    "FATAL ERROR: Missing system file(s). Re-installation is needed.";

// Loads a row-label file into column 0: one line per row from row 0 down, an
// empty line kept as a single blank, lines beyond the last row dropped. A
// byte-order mark selects UTF-8 or UTF-16; otherwise the file is Latin-1.
Status LoadParamList(const std::filesystem::path& file, StringGrid& grid);

// Loads the row labels of a label set into the document: the headers of the
// ventilation table, then column 0 of the nine tables in order, numbering
// their headers and setting their counters to 1. Stops at the first file that
// cannot be read with kMissingSystemFiles; later tables are left as they were.
Status LoadRowLabels(ModelDocument& document, const std::filesystem::path& labelSet);

// Replaces only the row labels (column 0) of the nine tables, as a change of
// display mode does: data columns, headers and counters stay as they are.
Status ReplaceRowLabels(ModelDocument& document, const std::filesystem::path& labelSet);

}  // namespace corvane
