#pragma once

// The solver options shared by the commands that run models: --solver,
// --layers and --rtol, their help and their checks.

#include <CLI/CLI.hpp>
#include <string>

#include "compiler/layer_resolution.h"
#include "engine/run_loop.h"

namespace corvane::cli {

struct SolverOptions {
  std::string solver = "rkf45";
  std::string layers = "specified";
  double relativeTolerance = kBdfRelativeTolerance;
  LayerResolution resolution;  // read from `layers` by CheckSolverOptions
  CLI::Option* toleranceOption = nullptr;

  Solver chosen() const { return solver == "bdf" ? Solver::kBdf : Solver::kRkf45; }
};

// Adds --solver (described by `solverHelp`), --layers and --rtol to `command`.
void AddSolverOptions(CLI::App* command, SolverOptions& options, const std::string& solverHelp);

// Reads the layer resolution and checks the options together; throws
// CLI::ValidationError (a usage error) for a resolution or a tolerance that is
// not accepted, or one that the chosen solver cannot take.
void CheckSolverOptions(SolverOptions& options);

}  // namespace corvane::cli
