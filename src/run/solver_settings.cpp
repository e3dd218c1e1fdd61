/*
 * Reads, checks and writes back as text the solver settings of a run. Each Parse function reads
 * one setting from its text; ReadSolverSettings applies the given texts in order (solver, speed,
 * tolerance, layers) to a copy, stops at the first fault, checks the combination with
 * CheckSolverSettings, and only then copies the result into the caller's settings. SolverText,
 * SpeedText, LayersText and RunArguments turn settings back into the words the parsers accept, and
 * kSpeeds serves speed in both directions.
 */
#include "run/solver_settings.h"

#include <charconv>

#include "common/number_format.h"

namespace corvane {
namespace {

struct SpeedName {
  const char* text;
  SpeedChoice speed;
};

// One table for ParseSpeed and SpeedText, so the words read and the words written are the same.
constexpr SpeedName kSpeeds[] = {
    {"auto", SpeedChoice::kAutomatic},
    {"normal", SpeedChoice::kNormal},
    {"slow", SpeedChoice::kSlow},
    {"very-slow", SpeedChoice::kVerySlow},
};

Status Faulty(SolverSetting setting, SolverSetting* faulty, Status status) {
  // Names the setting only on a fault and only when the caller asked, so a success never
  // overwrites *faulty.
  if (faulty && !status.ok()) *faulty = setting;
  return status;
}

// Reads `text`, when given, with `parse` into `value`.
template <typename Value, typename Parse>
Status ReadOne(const std::optional<std::string>& text, Parse parse, Value& value,
               SolverSetting setting, SolverSetting* faulty) {
  // A missing text leaves the value as it was and is no fault.
  if (!text) return Status::Ok();
  return Faulty(setting, faulty, parse(*text, value));
}

}  // namespace

const char* SolverSettingName(SolverSetting setting) {
  switch (setting) {
    case SolverSetting::kSolver:
      return "solver";
    case SolverSetting::kSpeed:
      return "speed";
    case SolverSetting::kRelativeTolerance:
      return "rtol";
    case SolverSetting::kLayers:
      // kLayers breaks out so its name follows the switch; a value matching no case also reads as
      // "layers".
      break;
  }
  return "layers";
}

Status ParseSolver(std::string_view text, Solver& solver) {
  if (text == "rkf45") {
    solver = Solver::kRkf45;
  } else if (text == "bdf") {
    solver = Solver::kBdf;
  } else {
    return Status::Fault("unknown solver \"" + std::string(text) + "\": choose rkf45 or bdf");
  }
  return Status::Ok();
}

Status ParseSpeed(std::string_view text, SpeedChoice& speed) {
  for (const SpeedName& name : kSpeeds)
    if (text == name.text) {
      speed = name.speed;
      return Status::Ok();
    }
  return Status::Fault("unknown speed \"" + std::string(text) +
                       "\": choose auto, normal, slow or very-slow");
}

Status ParseRelativeTolerance(std::string_view text, double& tolerance) {
  const std::optional<double> value = ReadNumber(text);
  if (!value)
    return Status::Fault("the relative tolerance \"" + std::string(text) + "\" is not a number");
  // The negated test also refuses NaN, since every comparison with NaN is false; both bounds are
  // excluded.
  if (!(*value > kSmallestRelativeTolerance && *value < kLargestRelativeTolerance))
    return Status::Fault("the relative tolerance " + std::string(text) +
                         " does not lie between 1e-14 and 1e-3, both excluded");
  tolerance = *value;
  return Status::Ok();
}

Status ParseLayerResolution(std::string_view text, LayerResolution& layers) {
  if (text == "model" || text == "specified") {
    // Both words give the default-constructed resolution, the model's own slicing.
    layers = {};
    return Status::Ok();
  }
  if (text == "converged") {
    layers = {LayerResolutionKind::kConverged};
    return Status::Ok();
  }
  int slices = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, slices);
  // The whole text must be a number: "20x" stops before the 'x' and fails the test last == end.
  const bool number = error == std::errc() && last == end && !text.empty();
  if (!number || slices < kSlicesPerLayer || slices > kMaxSlicesPerLayer ||
      slices % kSlicesPerLayer != 0)
    return Status::Fault("the layer resolution \"" + std::string(text) +
                         "\" is none of model, converged or a number of slices per layer (a "
                         "multiple of 10 from 10 to " +
                         std::to_string(kMaxSlicesPerLayer) + ")");
  // A count equal to kSlicesPerLayer is the model's own resolution, so it reads back as "model";
  // any other accepted count is kept as kSlices.
  layers = {slices == kSlicesPerLayer ? LayerResolutionKind::kModel : LayerResolutionKind::kSlices,
            slices};
  return Status::Ok();
}

Status CheckSolverSettings(const SolverSettings& settings, SolverSetting* faulty) {
  const bool stiff = settings.solver == Solver::kBdf;
  const double rtol = settings.relativeTolerance;
  // The range is checked first whatever the solver, since RKF45 settings also hold the stiff
  // solver's default there.
  if (!(rtol > kSmallestRelativeTolerance && rtol < kLargestRelativeTolerance))
    return Faulty(SolverSetting::kRelativeTolerance, faulty,
                  Status::Fault("the relative tolerance " + ValueText(rtol) +
                                " does not lie between 1e-14 and 1e-3, both excluded"));
  if (stiff && settings.speed != SpeedChoice::kAutomatic)
    return Faulty(SolverSetting::kSpeed, faulty,
                  Status::Fault("a speed applies to the rkf45 solver only: the stiff solver (bdf) "
                                "has no speeds"));
  // RKF45 takes only the default tolerance, compared exactly.
  if (!stiff && rtol != kBdfRelativeTolerance)
    return Faulty(SolverSetting::kRelativeTolerance, faulty,
                  Status::Fault("the relative tolerance applies to the stiff solver (bdf) only"));
  if (!stiff && !settings.layers.isModel())
    return Faulty(SolverSetting::kLayers, faulty, Status::Fault(kFinerLayersNeedStiffSolver));
  return Status::Ok();
}

Status ReadSolverSettings(const SolverSettingTexts& texts, SolverSettings& settings,
                          SolverSetting* faulty) {
  // Works on a copy, so a fault in a later text leaves `settings` untouched even after earlier
  // texts parsed.
  SolverSettings read = settings;
  Status status = ReadOne(texts.solver, ParseSolver, read.solver, SolverSetting::kSolver, faulty);
  if (status.ok())
    status = ReadOne(texts.speed, ParseSpeed, read.speed, SolverSetting::kSpeed, faulty);
  if (status.ok())
    status = ReadOne(texts.rtol, ParseRelativeTolerance, read.relativeTolerance,
                     SolverSetting::kRelativeTolerance, faulty);
  if (status.ok())
    status =
        ReadOne(texts.layers, ParseLayerResolution, read.layers, SolverSetting::kLayers, faulty);
  if (!status.ok()) return status;
  // The combination is checked too: "bdf" with speed "slow" fails though each text parses alone.
  if (Status checked = CheckSolverSettings(read, faulty); !checked.ok()) return checked;
  settings = read;
  return Status::Ok();
}

std::string SolverText(Solver solver) {
  return solver == Solver::kBdf ? "bdf" : "rkf45";
}

std::string SpeedText(SpeedChoice speed) {
  for (const SpeedName& name : kSpeeds)
    if (speed == name.speed) return name.text;
  return "auto";
}

std::string LayersText(const LayerResolution& layers) {
  switch (layers.kind) {
    case LayerResolutionKind::kSlices:
      return std::to_string(layers.slices);
    case LayerResolutionKind::kConverged:
      return "converged";
    case LayerResolutionKind::kModel:
      break;
  }
  return "model";
}

std::vector<std::string> RunArguments(const SolverSettings& settings) {
  // --solver always comes first; --speed, --layers and --rtol follow only when not the default, so
  // default settings give just "--solver" and "rkf45".
  std::vector<std::string> arguments = {"--solver", SolverText(settings.solver)};
  if (settings.speed != SpeedChoice::kAutomatic)
    arguments.insert(arguments.end(), {"--speed", SpeedText(settings.speed)});
  if (!settings.layers.isModel())
    arguments.insert(arguments.end(), {"--layers", LayersText(settings.layers)});
  if (settings.relativeTolerance != kBdfRelativeTolerance)
    arguments.insert(arguments.end(), {"--rtol", ValueText(settings.relativeTolerance)});
  return arguments;
}

}  // namespace corvane
