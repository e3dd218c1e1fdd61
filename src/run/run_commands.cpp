/*
 * Turns a run command on a compiled document into a run request, or into none. A compile fault is
 * passed back, a run-and-save with nothing to write back is refused with an error, and a plain Run
 * of a difficult model first asks whether to go on.
 */
#include "run/run_commands.h"

#include "engine/run_control.h"
#include "output/write_back.h"

namespace corvane {
namespace {

// Run and Run & save both fall to the default, normal speed.
SpeedChoice SpeedOf(RunCommand command) {
  switch (command) {
    case RunCommand::kRunSlow:
      return SpeedChoice::kSlow;
    case RunCommand::kRunVerySlow:
      return SpeedChoice::kVerySlow;
    case RunCommand::kRunFast:
      return SpeedChoice::kAutomatic;  // the stiff solver has no speeds
    default:
      return SpeedChoice::kNormal;
  }
}

}  // namespace

PreparedRun PrepareRun(const ModelDocument& document, const CompileResult& compiled,
                       RunCommand command, Prompts& prompts) {
  PreparedRun prepared;
  if (!compiled.outcome.ok()) {
    prepared.fault = compiled.outcome;
    return prepared;
  }
  const model_t& model = compiled.compiled->model;
  const bool save = command == RunCommand::kRunAndSave;
  if (save && !CanWriteBack(model)) {
    prompts.showError(kNothingToWriteBack);
    return prepared;
  }
  // Only the plain Run command asks the question; the slow, very slow and fast commands go on
  // without it.
  if (command == RunCommand::kRun && NumericalDifficulty(model)) {
    const Answer answer = prompts.askWarning(kNumericalDifficultyWarning, kRunFastChoice);
    // Other switches the command before the request is built, so both the solver and the speed
    // follow the fast choice. Any answer but Yes or Other returns with neither a request nor a
    // fault.
    if (answer == Answer::Other) command = RunCommand::kRunFast;
    if (answer != Answer::Yes && answer != Answer::Other) return prepared;
  }
  RunRequest request;
  request.source = document;
  request.solving.solver = command == RunCommand::kRunFast ? Solver::kBdf : Solver::kRkf45;
  request.solving.speed = SpeedOf(command);
  request.writeBack = save;
  prepared.request = std::move(request);
  // The duration is set only together with a request.
  prepared.duration = model.t1;
  return prepared;
}

}  // namespace corvane
