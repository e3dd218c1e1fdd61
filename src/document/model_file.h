#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/status.h"
#include "document/model_document.h"

namespace corvane {

inline constexpr const char* kModelIdentification = "SVOC / VEXA-2";
inline constexpr const char* kUnrecognizableFormat =
    "Error in loading model: Unrecognizable file format";
inline constexpr const char* kIncompleteFile = "The file is incomplete or corrupted";

// Data columns a table may hold in a model file. The model checks allow at most
// 16 in any table; a larger count in a file is taken as corruption.
inline constexpr int kMaxFileColumns = 1000;

// The marker line that introduces page 0 .. 10 of a model file.
std::string PageMarker(int page);

// The format check on the bytes of a file: "OK", kUnrecognizableFormat when
// they do not begin with "SVOC", kIncompleteFile when a page marker is missing,
// out of order or on the last line. Fewer than four bytes is an I/O failure.
Status CheckModelBytes(std::string_view bytes);
Status CheckModelFile(const std::filesystem::path& path);

// Checks the file and reads it into the document. The reader does not clear
// the document first (Grid_NN, for one, keeps its cells for constant
// ventilation); callers that open a model clear the tables before. On any
// failure the document is left exactly as it was: the format check's message,
// or an I/O failure whose detail names the line and what was wrong there.
Status ReadModel(const std::filesystem::path& path, ModelDocument& document);
Status ParseModel(std::string_view bytes, ModelDocument& document);

// The model file's bytes: Latin-1 text with CR LF line ends.
std::string ModelFileBytes(const ModelDocument& document);
// Writes the model file atomically: on failure an existing file is unchanged.
Status WriteModel(const std::filesystem::path& path, const ModelDocument& document);

}  // namespace corvane
