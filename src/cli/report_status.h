#pragma once

#include "common/status.h"

namespace corvane::cli {

// Prints a failed status to standard error, with the platform's detail for an
// I/O failure, and returns the matching exit code.
int ReportFailure(const Status& status);

}  // namespace corvane::cli
