#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// check MODEL: opens and compiles a model, printing the outcome.
// inspect MODEL: prints the report of the compiled model.
void AddCompileCommands(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
