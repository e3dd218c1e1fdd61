#include "cli/sweep_task_command.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli/folder_option.h"
#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "cli/stop_signals.h"
#include "cli/sweep_reports.h"
#include "common/parallel_for.h"
#include "sweep/sweep_task.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;

struct TaskOptions {
  std::string folder;
  std::string part;
  int chunk = 0;
  int chunks = 0;
  int jobs = 0;  // 0: the task's CPUs
};

// A whole number of at least 1, or 0.
int PositiveNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number > 0 ? number : 0;
}

// "K/N" with 1 <= K <= N; an empty text when it is, else why not.
std::string ReadPart(const std::string& text, int& chunk, int& chunks) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return "is not K/N (the K-th of N chunks)";
  chunk = PositiveNumber(std::string_view(text).substr(0, slash));
  chunks = PositiveNumber(std::string_view(text).substr(slash + 1));
  if (chunks == 0) return "is not K/N: N must be a whole number of at least 1";
  if (chunk == 0 || chunk > chunks) return "is not K/N: K must be a whole number from 1 to N";
  return {};
}

// The variants run at once: --jobs, else the CPUs Slurm gave the task, else
// the processors.
int JobsOf(const TaskOptions& options) {
  if (options.jobs > 0) return options.jobs;
  if (const char* cpus = std::getenv("SLURM_CPUS_PER_TASK"))
    if (const int given = PositiveNumber(cpus); given > 0) return given;
  return ProcessorCount();
}

int RunTask(const TaskOptions& options) {
  ModelDocument labelled;
  if (std::optional<int> failed = LoadProgramLabels(labelled)) return *failed;
  const fs::path folder = GivenFolder(options.folder);
  const std::string name =
      "Chunk " + std::to_string(options.chunk) + " of " + std::to_string(options.chunks);
  const LocalSweepProgress progress = VariantProgress([&](int variants, int toRun) {
    std::cerr << name << " of " << folder.string() << ": " << toRun << " of its " << variants
              << " variants to run\n";
  });
  const SweepTaskOutcome outcome = [&] {
    const StopSignals stop;
    return RunSweepTask(folder, options.chunk, options.chunks, labelled, JobsOf(options),
                        stop.requested(), progress);
  }();
  if (!outcome.status.ok()) return ReportSweepFault(folder.string(), outcome.status);
  EndVariantProgress();
  if (outcome.stopped)
    return ReportStopped(outcome.run.ran, outcome.run.toRun, "run the task again to go on");
  for (const FailedVariant& failed : outcome.failed)
    std::cerr << "corvane-cli: variant " << failed.variant << " failed: " << failed.reason << '\n';
  const VariantRange& range = outcome.range;
  std::cout << name << " (variants " << range.first << " to " << range.last
            << "): " << outcome.run.ran << " run, " << range.count() - outcome.failed.size()
            << " of " << range.count() << " complete\n";
  return outcome.failed.empty() ? kExitOk : kExitBatchFailures;
}

}  // namespace

void AddSweepTaskCommand(CLI::App& sweep, int& exitCode) {
  auto options = std::make_shared<TaskOptions>();
  auto* task = sweep.add_subcommand(
      "task",
      "Run the K-th of N chunks of a plan's variants here, without planning again: what each "
      "task of sweep.sbatch runs. Variants complete already are passed over; Ctrl-C or SIGTERM "
      "(scancel, a time limit) stops after the running variants. Exits with 4 when a variant "
      "of the chunk failed");
  task->add_option("DIR", options->folder, "folder of the sweep (its plan)")
      ->required()
      ->check(FolderName());
  task->add_option("--part", options->part, "K/N: the K-th of N chunks of consecutive variants")
      ->required()
      ->check([options](const std::string& text) {
        const std::string fault = ReadPart(text, options->chunk, options->chunks);
        return fault.empty() ? fault : text + " " + fault;
      });
  task->add_option("--jobs", options->jobs,
                   "variants run at once (default: SLURM_CPUS_PER_TASK, else the processors)")
      ->check(CLI::Range(1, 1024));
  task->footer("Example: corvane-cli sweep task sweep --part 3/10 --jobs 2");
  task->callback([&exitCode, options] { exitCode = RunTask(*options); });
}

}  // namespace corvane::cli
