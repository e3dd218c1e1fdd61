#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// sweep plan|gather|run: many variants of one model, sampled from a sweep
// description, run here, with GNU parallel or as a Slurm job array.
void AddSweepCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
