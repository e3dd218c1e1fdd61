#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// check MODEL: opens and compiles a model, printing the outcome.
void AddCompileCommands(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
