#pragma once

#include "common/fault_location.h"
#include "common/status.h"

namespace corvane::cli {

// Prints a failed status to standard error, with the platform's detail for an
// I/O failure, and returns the matching exit code.
int ReportFailure(const Status& status);

// Prints a failed compile to standard output: the message (its carriage
// returns as line ends), then "Where: " and the place in the window that holds
// the fault. Returns the exit code of a model fault.
int ReportCompileFault(const CheckOutcome& outcome);

}  // namespace corvane::cli
