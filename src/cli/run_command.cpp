#include "cli/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/folder_option.h"
#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "cli/run_progress_bar.h"
#include "cli/solver_options.h"
#include "cli/stop_signals.h"
#include "common/clock_text.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "output/write_back.h"
#include "run/run_request.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct RunOptions {
  std::string model;
  std::string out;
  bool save = false;  // write the final state back into the model file
  SolverOptions solving;
  std::string precision = "normal";
};

// What the summary says of the layers' grid when it is not the model's own.
std::string ResolutionSummary(const RunOutcome& outcome) {
  const LayerResolution& asked = outcome.start.layers;
  if (asked.isModel()) return "";
  const ResolutionReached& reached = outcome.resolution;
  if (asked.kind == LayerResolutionKind::kSlices) return ", layers " + LayerResolutionText(asked);
  return std::string(", layers ") + (reached.converged ? "converged" : "not converged") + " at " +
         std::to_string(reached.slicesPerLayer) + " slices per layer after " +
         std::to_string(reached.runs) + " runs (largest change " +
         FormatGeneral(reached.change, 2, 2) + ", estimated error " +
         FormatGeneral(reached.estimatedError, 2, 2) + ")";
}

const char* SpeedName(SpeedMode mode) {
  switch (mode) {
    case SpeedMode::kSlow:
      return "slow";
    case SpeedMode::kVerySlow:
      return "very slow";
    default:
      return "normal";
  }
}

// A fault found before the run, or a failure after it, on standard error;
// returns the exit code.
int ReportFault(const RunOutcome& outcome) {
  switch (outcome.stage) {
    case RunStage::kFormat:
    case RunStage::kParse:
      return ReportModelFileFault(outcome.file, outcome.status);
    case RunStage::kCompile:
      return ReportCompileFault({outcome.status, outcome.location});
    case RunStage::kWriteBack:
      if (outcome.kind != RunOutcomeKind::kModelFault) break;
      std::cerr << outcome.status.text() << '\n';
      return kExitFault;
    case RunStage::kRun: {
      std::string text = NumericFailureText(outcome);
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        text.insert(at + 1, "corvane-cli: ");
      std::cerr << "corvane-cli: " << text << '\n';
      return kExitNumericFailure;
    }
    default:
      break;
  }
  return ReportFailure(outcome.status);
}

int Run(const RunOptions& options) {
  ModelDocument labelled;
  if (std::optional<int> failed = LoadProgramLabels(labelled)) return *failed;
  std::error_code error;
  const fs::path modelPath = fs::absolute(options.model, error);
  RunRequest request;
  request.source = ModelFileSource{options.model, &labelled};
  request.modelPath = modelPath;
  request.solving = options.solving.settings;
  request.writeBack = options.save;
  const fs::path folder = options.out.empty() ? modelPath.parent_path() : fs::path(options.out);
  if (!options.out.empty())
    if (Status made = MakeOutputFolder(folder); !made.ok()) return ReportFailure(made);
  // The rows so far are kept also after Ctrl-C.
  request.csv = CsvTarget{
      folder, options.precision == "full" ? CsvLayout::kFullPrecision : CsvLayout::kStandard,
      Durability::kSynced, true};
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::optional<ProgressBar> bar;
  Clock::time_point started;
  request.started = [&](const RunStart& start) {
    if (start.slowForDifficulty) std::cerr << kSlowForDifficultyNote << '\n';
    if (terminal) bar.emplace(start.duration);
    started = Clock::now();
  };
  request.progress = [&](const RunProgress& p) {
    if (bar) bar->Show(p);
  };

  // Ctrl-C or SIGTERM: the run stops between two steps of the integrator,
  // keeping the rows of the output points so far.
  const RunOutcome outcome = [&] {
    const StopSignals stop;
    return ExecuteRun(request, stop.requested());
  }();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (bar) bar->Finish();
  if (outcome.kind != RunOutcomeKind::kSuccess && outcome.kind != RunOutcomeKind::kStopped)
    return ReportFault(outcome);

  if (outcome.kind == RunOutcomeKind::kStopped) std::cerr << kStoppedByUser << '\n';
  std::ostringstream summary;
  summary << modelPath.filename().string() << ": " << FormatGeneral(outcome.run.t, 6, 2) << " h in "
          << outcome.run.points << " output points "
          << (request.solving.solver == Solver::kBdf
                  ? std::string("with the stiff solver")
                  : std::string("at ") + SpeedName(outcome.start.speed) + " speed")
          << ResolutionSummary(outcome) << ", " << FormatFixed(seconds, 6, 2) << " s";
  for (std::size_t i = 0; i < outcome.written.size(); ++i)
    summary << (i == 0 ? "; wrote " : ", ") << outcome.written[i].string();
  std::cout << summary.str() << '\n';
  if (outcome.writtenBackAt) std::cout << WriteBackConfirmation(*outcome.writtenBackAt) << '\n';
  return outcome.kind == RunOutcomeKind::kStopped ? kExitInterrupted : kExitOk;
}

}  // namespace

void AddRunCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<RunOptions>();
  auto* run = app.add_subcommand(
      "run",
      "Open, compile and run a model; write its output tables as CSV files (MODEL.csv and "
      "MODEL(Rate).csv, as the output options choose them). Ctrl-C or SIGTERM stops the run at "
      "once and writes the rows of the output points so far");
  run->add_option("MODEL", options->model, "model file (.svoc)")->required();
  AddSolverOptions(run, options->solving,
                   "rkf45 (the classic explicit Runge-Kutta-Fehlberg integrator with restarts, as "
                   "the window's Run uses, at the chosen speed) or bdf (a stiff solver, much "
                   "faster on long runs; it has no speeds)",
                   "auto (normal, or slow for a model likely to be difficult), normal, slow or "
                   "very-slow");
  run->add_option("--out", options->out,
                  "folder for the CSV files, made when missing (default: the model's folder)")
      ->check(FolderName());
  run->add_flag("--save", options->save,
                "run at normal speed, then write the final state back into the model as its "
                "new initial state and save the model file")
      ->excludes(options->solving.speedOption);
  run->add_option(
         "--precision", options->precision,
         "normal (the program's standard CSV layout) or full (one header row and every number "
         "with 17 significant digits, for analysis tools)")
      ->check(CLI::IsMember({"normal", "full"}))
      ->capture_default_str();
  run->parse_complete_callback([options] { CheckSolverOptions(options->solving); });
  run->footer("Example: corvane-cli run room.svoc --out results");
  run->callback([&exitCode, options] { exitCode = Run(*options); });
}

}  // namespace corvane::cli
