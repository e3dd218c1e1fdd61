#include "cli/solver_options.h"

#include <optional>

namespace corvane::cli {
namespace {

std::optional<std::string> Given(const CLI::Option* option, const std::string& text) {
  if (!option || option->count() == 0) return std::nullopt;
  return text;
}

}  // namespace

void AddSolverOptions(CLI::App* command, SolverOptions& options, const std::string& solverHelp,
                      const std::string& speedHelp) {
  options.solverOption =
      command->add_option("--solver", options.solver, solverHelp + " (default rkf45)");
  if (!speedHelp.empty())
    options.speedOption =
        command->add_option("--speed", options.speed, speedHelp + " (default auto)");
  options.layersOption = command->add_option(
      "--layers", options.layers,
      "model (the model's own ten slices per layer, the default), a number of slices per layer "
      "(a multiple of 10 up to " +
          std::to_string(kMaxSlicesPerLayer) +
          ": each slice cut into equal parts), or converged (finer until no output changes by "
          "more than 1e-4 of its largest value); finer layers need --solver bdf");
  options.toleranceOption = command->add_option(
      "--rtol", options.rtol,
      "relative tolerance of the bdf solver, between 1e-14 and 1e-3 (default 1e-08; the "
      "absolute tolerances follow it)");
}

void CheckSolverOptions(SolverOptions& options) {
  const SolverSettingTexts texts{
      Given(options.solverOption, options.solver), Given(options.speedOption, options.speed),
      Given(options.toleranceOption, options.rtol), Given(options.layersOption, options.layers)};
  SolverSetting faulty = SolverSetting::kSolver;
  if (Status read = ReadSolverSettings(texts, options.settings, &faulty); !read.ok())
    throw CLI::ValidationError(std::string("--") + SolverSettingName(faulty), read.text());
}

}  // namespace corvane::cli
