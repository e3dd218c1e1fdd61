#include "cli/batch_command.h"

#include <unistd.h>

#include <iostream>
#include <memory>

#include "batch/batch_runner.h"
#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "cli/solver_options.h"
#include "cli/stop_signals.h"

namespace corvane::cli {
namespace {

struct BatchOptions {
  std::vector<std::string> files;
  int jobs = 1;
  SolverOptions solving;
};

int RunBatchCommand(const BatchOptions& options) {
  std::filesystem::path labelSet;
  if (Status status = ProgramLabelSet(labelSet); !status.ok()) return ReportSetupFailure(status);
  std::vector<std::filesystem::path> files(options.files.begin(), options.files.end());
  int count = static_cast<int>(files.size());
  BatchProgress progress;
  progress.started = [count](int index, const std::string& name) {
    std::cerr << "Running file " << index + 1 << " of " << count << " (" << name << ")\n";
  };
  int failed = 0;
  progress.finished = [&files, &failed](int index, const std::string& result) {
    std::cerr << files[index].filename().string() << result << '\n';
    if (result != kSuccess) ++failed;
  };
  BatchSettings settings;
  settings.labelSet = labelSet;
  settings.jobs = options.jobs;
  settings.solving = options.solving.settings;
  // Ctrl-C or SIGTERM: the batch stops between two steps of the integrator, as
  // its Stop button does.
  const BatchSummary summary = [&] {
    const StopSignals stop;
    return RunBatch(files, settings, stop.requested(), progress);
  }();
  for (const std::string& line : BatchReportLines(summary))
    std::cout << line << '\n';
  if (summary.interrupted) return kExitInterrupted;
  return failed > 0 ? kExitBatchFailures : kExitOk;
}

}  // namespace

void AddBatchCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<BatchOptions>();
  auto* batch = app.add_subcommand(
      "batch",
      "Run model files one after another, write their CSV files into the first file's folder "
      "and print the batch report; Ctrl-C or SIGTERM interrupts. Exits with 0 when every file "
      "succeeded, "
      "4 when one or more failed and 130 when interrupted");
  batch->add_option("FILE", options->files, "model files (.svoc), in the order to run them")
      ->required();
  batch->add_option("--jobs", options->jobs, "models to run at once (default 1)")
      ->check(CLI::Range(1, 64));
  AddSolverOptions(batch, options->solving,
                   "rkf45 (the classic explicit Runge-Kutta-Fehlberg integrator with restarts, as "
                   "the window's Run uses; slow speed for a model likely to be difficult) or bdf "
                   "(a stiff solver, much faster on long runs)");
  batch->parse_complete_callback([options] { CheckSolverOptions(options->solving); });
  batch->footer("Example: corvane-cli batch --jobs 2 rooms/*.svoc > rooms/batch-report.txt");
  batch->callback([&exitCode, options] { exitCode = RunBatchCommand(*options); });
}

}  // namespace corvane::cli
