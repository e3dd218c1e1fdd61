#pragma once

// What the window's run commands decide before and after a run, without the
// window: the compile, the questions asked first, the refusal of a run-and-save
// with nothing to write back, and the write-back with its confirmation.

#include <optional>
#include <string>

#include "common/fault_location.h"
#include "compiler/model_records.h"
#include "document/model_document.h"
#include "engine/run_control.h"
#include "engine/run_loop.h"
#include "shell/prompts.h"

namespace corvane {

// Asked before a run that goes on is stopped.
inline constexpr const char* kStopQuestion = "Are you sure you want to interrupt the simulation?";
inline constexpr const char* kNumericalDifficultyWarning =
    "This model might cause numerical difficulty. In case simulation fails, try the <Run slow> "
    "option.\rDo you want to continue?";

// kRunFast runs with the stiff solver instead of RKF45.
enum class RunCommand { kRun, kRunSlow, kRunVerySlow, kRunAndSave, kRunFast };

struct PreparedRun {
  // The model to run; absent when nothing is to run (a fault, a refusal, No).
  std::optional<CompiledModel> compiled;
  SpeedMode speed = SpeedMode::kNormal;
  Solver solver = Solver::kRkf45;
  bool save = false;  // write the final state back after the run
  // A check or compile fault, with its place in the window, for the caller to
  // show as the Compile command does.
  std::optional<CheckOutcome> fault;
};

// Checks and compiles the document for a run command (a fault is returned),
// shows the refusal of a run-and-save with nothing to write back, and for Run
// at normal speed asks the numerical-difficulty question when the model calls
// for it.
PreparedRun PrepareRun(const ModelDocument& document, RunCommand command, Prompts& prompts);

// After a run-and-save: writes the state the run left back into the document
// and returns the confirmation to show; nothing after a numeric failure.
std::optional<std::string> SaveRunState(const CompiledModel& model, const RunResult& result,
                                        ModelDocument& document);

}  // namespace corvane
