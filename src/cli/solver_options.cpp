#include "cli/solver_options.h"

#include "run/run_request.h"

namespace corvane::cli {

void AddSolverOptions(CLI::App* command, SolverOptions& options, const std::string& solverHelp) {
  command->add_option("--solver", options.solver, solverHelp)
      ->check(CLI::IsMember({"rkf45", "bdf"}))
      ->capture_default_str();
  command
      ->add_option("--layers", options.layers,
                   "specified (the model's own ten slices per layer), a number of slices per "
                   "layer (a multiple of 10 up to " +
                       std::to_string(kMaxSlicesPerLayer) +
                       ": each slice cut into equal parts), or converged (finer until no output "
                       "changes by more than 1e-4 of its largest value); finer layers need "
                       "--solver bdf")
      ->capture_default_str();
  options.toleranceOption =
      command
          ->add_option("--rtol", options.relativeTolerance,
                       "relative tolerance of the bdf solver, between 1e-14 and 1e-3 (the "
                       "absolute tolerances follow it)")
          ->capture_default_str();
}

void CheckSolverOptions(SolverOptions& options) {
  const Status layers = ParseLayerResolution(options.layers, options.resolution);
  if (!layers.ok()) throw CLI::ValidationError("--layers", layers.text());
  if (!options.resolution.specified() && options.chosen() != Solver::kBdf)
    throw CLI::ValidationError("--layers", kFinerLayersNeedStiffSolver);
  const double rtol = options.relativeTolerance;
  if (!(rtol > kSmallestRelativeTolerance && rtol < kLargestRelativeTolerance))
    throw CLI::ValidationError("--rtol", "must lie between 1e-14 and 1e-3, both excluded");
  if (options.toleranceOption->count() > 0 && options.chosen() != Solver::kBdf)
    throw CLI::ValidationError("--rtol", "applies to the bdf solver only");
}

}  // namespace corvane::cli
