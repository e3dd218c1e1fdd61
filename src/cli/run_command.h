#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// run MODEL [--speed auto|normal|slow|very-slow] [--out DIR]: runs a model and
// writes its output tables as CSV files.
void AddRunCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
