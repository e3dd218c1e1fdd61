#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// sweep task DIR --part K/N: one task of the plan's Slurm job array, the K-th
// of N chunks of its variants, run on the task's CPUs.
void AddSweepTaskCommand(CLI::App& sweep, int& exitCode);

}  // namespace corvane::cli
