#pragma once

// What the sweep commands share in their messages: a fault of the sweep or
// its plan, progress over the variants and a stop.

#include <filesystem>
#include <functional>
#include <string>

#include "common/status.h"
#include "sweep/local_sweep.h"

namespace corvane::cli {

// Prints a fault or failure concerning `file` (the sweep file, its model or
// the sweep's folder) to standard error; returns the exit code.
int ReportSweepFault(const std::string& file, const Status& status);

// The corvane-cli that a plan's scripts name: the one given (--cli), or this
// program.
std::filesystem::path ScriptProgram(const std::string& given);

// Prints a fault met while planning (or the stop that ended it); returns the
// exit code.
int ReportPlanFault(const PlanFault& fault);

// The gathering's outcome: the variants left out on standard error, the
// files written on standard output (with `bands`, a prediction's bands.csv
// too). A sweep with a failed variant, even with every variant failed, exits
// with the code of a batch with a failed member.
int ReportGathered(const std::filesystem::path& folder, const Status& status,
                   const GatherOutcome& outcome, bool bands);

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
