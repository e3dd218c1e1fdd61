#pragma once

// A fit description: which model, which measurement files, which inputs are
// estimated (named as a sweep names its inputs) within which bounds, how the
// model runs and from how many starts. Read from a TOML file; every fault
// names the file's line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "fit/prior.h"
#include "run/solver_settings.h"
#include "study/input_cells.h"
#include "study/scaled_range.h"

namespace corvane {

// An estimated input, named as study inputs are, searched from `start`
// within its range. On a logarithmic scale the search and the intervals work
// on the decimal logarithm of the value. `prior` serves a posterior.
struct FitParameter : InputName {
  double start = 0;
  ScaledRange range;
  Prior prior;
};

// The sampling of a fit's posterior, the table [posterior]: the ensemble's
// walkers (0: the default, DefaultWalkers), its steps, the first steps left
// out, and every how many steps a sample is kept.
struct PosteriorSettings {
  int walkers = 0;
  int steps = 2000;
  int burnIn = 500;
  int thin = 1;
  int line = 0;
};

// 32 walkers, or twice the sampled parameters and two more when that is more
// (an even number).
int DefaultWalkers(int sampledParameters);

// A measurement file, its weight in the fit, and the line that names it.
struct MeasurementFile {
  std::filesystem::path file;  // absolute
  double weight = 1;
  int line = 0;
};

// How a fit finds how its residuals change with the parameters: from the
// sensitivity equations solved beside each run (the stiff solver's default),
// or from a run per parameter with the parameter moved a little (RKF45's).
enum class FitJacobian { kSensitivities, kDifferences };

struct FitDescription {
  std::filesystem::path file;   // the description itself
  std::filesystem::path model;  // absolute
  std::vector<MeasurementFile> measurements;
  std::vector<FitParameter> parameters;
  // The stiff solver unless the file says otherwise.
  SolverSettings solving{Solver::kBdf, SpeedChoice::kAutomatic, kBdfRelativeTolerance, {}};
  FitJacobian jacobian = FitJacobian::kSensitivities;  // "jacobian"
  int starts = 1;  // the first from the start values, the others drawn
  std::uint64_t seed = 1;
  std::optional<PosteriorSettings> posterior;  // sampled after the fit when set
};

// Parses the text of a fit file; relative paths are taken from its folder.
// A fault gives "line N: ..." as the status text.
Status ParseFitDescription(std::string_view text, const std::filesystem::path& fitFile,
                           FitDescription& description);

// Reads and parses a fit file; an unreadable file is an I/O failure.
Status ReadFitDescription(const std::filesystem::path& fitFile, FitDescription& description);

// The parameters' names, in order.
std::vector<InputName> ParameterNames(const FitDescription& description);

}  // namespace corvane
