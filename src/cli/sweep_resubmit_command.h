#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// sweep resubmit DIR [--submit]: the sbatch command for the tasks of a
// sweep's Slurm job array whose chunks hold failed or missing variants,
// printed or run.
void AddSweepResubmitCommand(CLI::App& sweep, int& exitCode);

}  // namespace corvane::cli
