#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/status.h"

namespace corvane {

// Reads a whole file as bytes. A missing file, a folder or a read error is an
// I/O failure whose detail names the file and the reason.
Status ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a temporary file in the target's folder and renames it over
// the target, so that a failed write leaves any existing file as it was. An
// existing target keeps its permissions; a symbolic link is followed.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace corvane
