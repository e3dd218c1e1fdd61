#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// batch FILE... [--jobs N]: runs model files and prints the batch report.
void AddBatchCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
