#include "run/run_commands.h"

#include "compiler/compile.h"
#include "output/write_back.h"
#include "run/run_job.h"

namespace corvane {
namespace {

SpeedMode SpeedOf(RunCommand command) {
  switch (command) {
    case RunCommand::kRunSlow:
      return SpeedMode::kSlow;
    case RunCommand::kRunVerySlow:
      return SpeedMode::kVerySlow;
    default:
      return SpeedMode::kNormal;
  }
}

}  // namespace

PreparedRun PrepareRun(const ModelDocument& document, RunCommand command, Prompts& prompts) {
  PreparedRun prepared;
  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) {
    prepared.fault = compiled.outcome;
    return prepared;
  }
  prepared.speed = SpeedOf(command);
  prepared.solver = command == RunCommand::kRunFast ? Solver::kBdf : Solver::kRkf45;
  prepared.save = command == RunCommand::kRunAndSave;
  const model_t& model = compiled.compiled->model;
  if (prepared.save && !CanWriteBack(model)) {
    prompts.showError(kNothingToWriteBack);
    return prepared;
  }
  if (command == RunCommand::kRun && NumericalDifficulty(model) &&
      !prompts.confirmWarning(kNumericalDifficultyWarning))
    return prepared;
  prepared.compiled = std::move(compiled.compiled);
  return prepared;
}

std::optional<std::string> SaveRunState(const CompiledModel& model, const RunResult& result,
                                        ModelDocument& document) {
  const std::optional<double> time = WriteBackTime(result, model.model);
  if (!time) return std::nullopt;
  WriteBackState(model.model, model.y, document);
  return WriteBackConfirmation(*time);
}

}  // namespace corvane
