#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// predict PREDICTION.toml --out DIR: a fit's parameters drawn into another
// model, run as a sweep, with percentile bands over time.
void AddPredictCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
