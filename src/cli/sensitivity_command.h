#pragma once

#include <CLI/CLI.hpp>

namespace corvane::cli {

// sensitivity DESCRIPTION.toml --out DIR: the sensitivities of a model's
// outputs to named inputs.
void AddSensitivityCommand(CLI::App& app, int& exitCode);

}  // namespace corvane::cli
