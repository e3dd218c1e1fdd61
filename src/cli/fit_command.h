#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// fit FIT.toml --out DIR: estimates a model's parameters from measurements.
void AddFitCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
