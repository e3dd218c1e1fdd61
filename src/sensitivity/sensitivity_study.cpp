#include "sensitivity/sensitivity_study.h"

#include <cmath>
#include <limits>

#include "compiler/compile.h"
#include "sensitivity/perturbed_models.h"

namespace corvane {

Status StudySensitivities(const ModelDocument& document, const std::vector<InputName>& names,
                          const SolverSettings& settings, const std::atomic<bool>& stop,
                          const std::function<void(const RunProgress&)>& progress,
                          SensitivityStudy& study) {
  if (settings.solver != Solver::kBdf) return Status::Fault(kSensitivitiesNeedStiffSolver);
  if (Status checked = CheckSolverSettings(settings); !checked.ok()) return checked;
  std::vector<FoundInput> inputs;
  if (Status found = FindNumberInputs(document, names, inputs); !found.ok()) return found;
  const CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return compiled.outcome.status;
  study = {};
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    study.inputs.push_back(InputTitle(names[k]));
    study.units.push_back(InputUnit(inputs[k]));
    study.values.push_back(InputValue(document, inputs[k]));
  }
  std::vector<ParameterNeighbours> neighbours;
  if (Status made = NeighbourModels(document, *compiled.compiled, inputs, study.inputs, neighbours);
      !made.ok())
    return made;
  if (settings.layers.kind == LayerResolutionKind::kConverged) {
    if (Status found = FindConvergedGrid(*compiled.compiled, settings, stop, progress,
                                         study.resolution, study.grid);
        !found.ok())
      return found;
  } else {
    study.grid = FixedGrid(settings.layers);
    study.resolution = {SlicesPerLayer(*compiled.compiled, study.grid)};
  }
  study.run = RunWithSensitivities(*compiled.compiled, neighbours, study.grid,
                                   settings.relativeTolerance, stop, progress, study.outputs);
  return RunEndStatus(study.run);
}

double NormalisedSensitivity(double derivative, double value, double output) {
  if (output == 0) return std::numeric_limits<double>::quiet_NaN();
  return derivative * value / output;
}

}  // namespace corvane
