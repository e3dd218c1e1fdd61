#pragma once

// How a run is solved: the integrator, RKF45's speed, the stiff solver's
// relative tolerance and the layers' grid. Every way of asking for them (the
// command line's options, the TOML descriptions of sweeps and fits, Python's
// keyword arguments, the window's settings) reads them from text through
// ReadSolverSettings, so that each fault has one message wherever it is made.
// Numbers are read without the locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "compiler/layer_resolution.h"
#include "engine/run_loop.h"
#include "run/run_job.h"

namespace corvane {

struct SolverSettings {
  Solver solver = Solver::kRkf45;
  SpeedChoice speed = SpeedChoice::kAutomatic;       // RKF45 only
  double relativeTolerance = kBdfRelativeTolerance;  // the stiff solver only
  LayerResolution layers;  // finer than the model's: the stiff solver only

  bool operator==(const SolverSettings&) const = default;
};

// The settings by the names that the command line (--solver, --speed, --rtol,
// --layers), the descriptions and Python give them.
enum class SolverSetting { kSolver, kSpeed, kRelativeTolerance, kLayers };
const char* SolverSettingName(SolverSetting setting);

// The settings as a caller was given them; a missing one keeps its value.
struct SolverSettingTexts {
  std::optional<std::string> solver;  // "rkf45" or "bdf"
  std::optional<std::string> speed;   // "auto", "normal", "slow" or "very-slow"
  std::optional<std::string> rtol;    // a number between 1e-14 and 1e-3, both excluded
  std::optional<std::string> layers;  // "model", "converged" or slices per layer
};

// Reads the given texts over `settings` and checks the result
// (CheckSolverSettings). A fault leaves `settings` as it was and, when
// `faulty` is given, names the setting at fault there.
Status ReadSolverSettings(const SolverSettingTexts& texts, SolverSettings& settings,
                          SolverSetting* faulty = nullptr);

// The settings together: a speed is RKF45's, a tolerance other than the
// default and layers finer than the model's are the stiff solver's; the
// tolerance lies in its range.
Status CheckSolverSettings(const SolverSettings& settings, SolverSetting* faulty = nullptr);

// Each setting from its text alone.
Status ParseSolver(std::string_view text, Solver& solver);
Status ParseSpeed(std::string_view text, SpeedChoice& speed);
Status ParseRelativeTolerance(std::string_view text, double& tolerance);
// "model" (the model's own ten slices; "specified" is read too, as earlier
// files say), "converged", or a number of slices per layer: a multiple of ten
// from 10 to kMaxSlicesPerLayer.
Status ParseLayerResolution(std::string_view text, LayerResolution& layers);

// The texts that read back as the setting.
std::string SolverText(Solver solver);
std::string SpeedText(SpeedChoice speed);
std::string LayersText(const LayerResolution& layers);

// The options of `corvane-cli run` that ask for these settings: --solver,
// then --speed, --layers and --rtol where they are not the default.
std::vector<std::string> RunArguments(const SolverSettings& settings);

inline constexpr const char* kFinerLayersNeedStiffSolver =
    "Layers finer than the model's own ten slices make the model stiff, and RKF45 would need "
    "hours or days for it: run a finer layer resolution with the stiff solver.";

}  // namespace corvane
