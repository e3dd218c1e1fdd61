#pragma once

// What the window's run commands decide before a run, without the window: the
// questions asked first, the refusal of a run-and-save with nothing to write
// back, and the run request.

#include <optional>
#include <string>

#include "common/fault_location.h"
#include "compiler/compile.h"
#include "document/model_document.h"
#include "run/run_request.h"
#include "shell/prompts.h"

namespace corvane {

// Asked before a run that goes on is stopped.
inline constexpr const char* kStopQuestion = "Are you sure you want to interrupt the simulation?";
// The warning's further button: the stiff solver, which such models do not slow down.
inline constexpr const char* kRunFastChoice = "Run fast (stiff solver)";
inline constexpr const char* kNumericalDifficultyWarning =
    "This model might cause numerical difficulty. In case simulation fails, try the <Run slow> "
    "option.\rDo you want to continue?";

// kRunFast runs with the stiff solver instead of RKF45.
enum class RunCommand { kRun, kRunSlow, kRunVerySlow, kRunAndSave, kRunFast };

struct PreparedRun {
  // The run to make; absent when nothing is to run (a fault, a refusal, No).
  std::optional<RunRequest> request;
  double duration = 0;  // the simulation period, hours
  // A check or compile fault, with its place in the window, for the caller to
  // show as the Compile command does.
  std::optional<CheckOutcome> fault;
};

// Prepares the run of a command on the document, given its compile (a fault
// is returned): shows the refusal of a run-and-save with nothing to write
// back, and for Run at normal speed asks the numerical-difficulty question
// when the model calls for it, which also offers to run with the stiff solver. Run & save writes
// the state back into the outcome's document.
PreparedRun PrepareRun(const ModelDocument& document, const CompileResult& compiled,
                       RunCommand command, Prompts& prompts);

}  // namespace corvane
