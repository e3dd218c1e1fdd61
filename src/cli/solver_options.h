#pragma once

// The solver options shared by the commands that run models: --solver,
// --speed (where the command has it), --layers and --rtol, their help, and
// their reading into solver settings.

#include <CLI/CLI.hpp>
#include <string>

#include "run/solver_settings.h"

namespace corvane::cli {

struct SolverOptions {
  std::string solver, speed, layers, rtol;  // as given
  CLI::Option* solverOption = nullptr;
  CLI::Option* speedOption = nullptr;
  CLI::Option* layersOption = nullptr;
  CLI::Option* toleranceOption = nullptr;
  SolverSettings settings;  // read by CheckSolverOptions
};

// Adds --solver (described by `solverHelp`), --speed when `speedHelp` is not
// empty, --layers and --rtol to `command`.
void AddSolverOptions(CLI::App* command, SolverOptions& options, const std::string& solverHelp,
                      const std::string& speedHelp = "");

// Reads the options given into `options.settings`; throws CLI::ValidationError
// (a usage error) naming the option at fault.
void CheckSolverOptions(SolverOptions& options);

}  // namespace corvane::cli
