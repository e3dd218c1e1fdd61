#pragma once

// What sweeps and fits run from Python share: the number of jobs, the
// folders they write made absolute, and the fault of a description file.

#include <filesystem>
#include <optional>

#include "common/status.h"

namespace corvane::python {

// Every processor when not given; raises ValueError below 1.
int Jobs(std::optional<int> jobs);

// The path made absolute, or as it is when it cannot be.
std::filesystem::path Absolute(const std::filesystem::path& path);

// A description file that cannot be read (FileNotFoundError, OSError) or
// used (corvane.Error), its message naming the file.
[[noreturn]] void ThrowDescriptionFault(const std::filesystem::path& file, const Status& status);

}  // namespace corvane::python
