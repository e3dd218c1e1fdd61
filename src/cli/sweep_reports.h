#pragma once

// What the sweep commands share in their messages: a fault of the sweep or
// its plan, progress over the variants and a stop.

#include <functional>
#include <string>

#include "common/status.h"
#include "sweep/local_sweep.h"

namespace corvane::cli {

// Prints a fault or failure concerning `file` (the sweep file, its model or
// the sweep's folder) to standard error; returns the exit code.
int ReportSweepFault(const std::string& file, const Status& status);

// Progress over the variants on standard error: `announce` says what is to
// run once that is known, then, on a terminal, a bar with the time left.
LocalSweepProgress VariantProgress(std::function<void(int variants, int toRun)> announce);
// Ends the bar's line, when one is shown.
void EndVariantProgress();
// Progress of the planning alone: a bar on a terminal, its line ended when
// every variant is made.
PlanProgress PlanningProgress();

// Says that a stop left variants unrun and how to go on; returns the exit
// code of a command that was interrupted.
int ReportStopped(int ran, int toRun, const std::string& goOn);

}  // namespace corvane::cli
