#pragma once

// What to submit again once a sweep's Slurm job array has ended: the tasks
// whose chunks hold a variant without complete results (failed, cut off by
// scancel or a time limit, or never run), and the sbatch command that
// submits just those. The tasks pass over their variants that are complete.

#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace corvane {

struct Resubmission {
  int chunks = 0;                    // the array's tasks, as the plan's sweep.sbatch has them
  int incomplete = 0;                // variants without complete results
  std::vector<int> tasks;            // the tasks that hold them, ascending
  std::vector<std::string> command;  // sbatch and its arguments; empty when no task
};

// Reads the plan in `folder` (absolute) and looks at every variant, on
// `threads` threads.
Status FindResubmission(const std::filesystem::path& folder, Resubmission& found, int threads);

}  // namespace corvane
