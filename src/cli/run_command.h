#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// The exit code of a run that ended in numeric difficulties.
inline constexpr int kExitNumericFailure = 3;
// The exit code of a run interrupted with Ctrl-C (128 + SIGINT).
inline constexpr int kExitInterrupted = 130;

// run MODEL [--speed auto|normal|slow|very-slow] [--out DIR]: runs a model and
// writes its output tables as CSV files.
void AddRunCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
