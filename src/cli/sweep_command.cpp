#include "cli/sweep_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "common/clock_text.h"
#include "shell/folders.h"
#include "sweep/local_sweep.h"
#include "sweep/variant_files.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::atomic<bool> stopRequested{false};

extern "C" void RequestSweepStop(int) {
  stopRequested = true;
}

struct SweepOptions {
  std::string sweep;
  std::string out;
  std::string cli;  // the program named in jobs.txt; this one when empty
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

// The corvane-cli that jobs.txt names: --cli, or this program.
fs::path ProgramPath(const SweepOptions& options) {
  return options.cli.empty() ? ExecutableFolder() / "corvane-cli" : fs::absolute(options.cli);
}

int ReportSweepFault(const std::string& file, const Status& status) {
  if (status.isIoFailure()) return ReportFailure(status);
  std::cerr << "corvane-cli: " << file << ": " << status.text() << '\n';
  return kExitFault;
}

void ReportPlanned(int variants, const fs::path& folder) {
  std::cout << "Planned " << variants << " variants in " << folder.string() << " (samples.csv, "
            << "jobs.txt, sweep.sbatch, runs/)\n";
}

// Writes the plan. Nothing is written when the description, the model or a
// variant is at fault.
int Plan(const SweepOptions& options) {
  ModelDocument labelled;
  if (std::optional<int> failed = LoadProgramLabels(labelled)) return *failed;
  const fs::path folder = fs::absolute(options.out);
  SweepDescription description;
  if (std::optional<PlanFault> fault = PlanSweepFile(
          options.sweep, labelled, folder, ProgramPath(options), description, options.jobs))
    return ReportSweepFault(fault->file.string(), fault->status);
  ReportPlanned(description.variants, folder);
  return kExitOk;
}

int ReportGathered(const fs::path& folder, const Status& status, const GatherOutcome& outcome) {
  for (const FailedVariant& failed : outcome.failed)
    std::cerr << "corvane-cli: variant " << failed.variant << " left out: " << failed.reason
              << '\n';
  if (!status.ok()) return ReportSweepFault(folder.string(), status);
  std::cout << "Gathered " << outcome.complete << " of " << outcome.variants << " variants into "
            << (folder / kSummaryFile).string() << " and " << (folder / kSensitivityFile).string();
  if (!outcome.failed.empty())
    std::cout << "; " << outcome.failed.size() << " failed, listed in "
              << (folder / kFailedFile).string();
  std::cout << '\n';
  return outcome.failed.empty() ? kExitOk : kExitBatchFailures;
}

int Gather(const fs::path& folder, int threads) {
  GatherOutcome outcome;
  const Status status = GatherSweep(fs::absolute(folder), outcome, threads);
  return ReportGathered(folder, status, outcome);
}

// Progress over the variants on standard error, with the time left.
void ShowProgress(int done, int total, Clock::time_point started) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  constexpr int kWidth = 30;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::ostringstream line;
  line << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << done
       << " of " << total << " variants  elapsed " << ClockText(elapsed);
  if (done > 0 && done < total) line << "  left " << ClockText(elapsed * (total - done) / done);
  std::cerr << line.str() << "   " << std::flush;
}

int Run(const SweepOptions& options) {
  ModelDocument labelled;
  if (std::optional<int> failed = LoadProgramLabels(labelled)) return *failed;
  const LocalSweepSettings settings{options.sweep, fs::absolute(options.out), ProgramPath(options),
                                    options.jobs};
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  const auto started = Clock::now();
  LocalSweepProgress progress;
  progress.planned = [&](int variants, int toRun) {
    ReportPlanned(variants, settings.folder);
    if (toRun < variants)
      std::cerr << "Resuming: " << variants - toRun << " of " << variants
                << " variants are complete already\n";
    if (terminal) ShowProgress(0, toRun, started);
  };
  progress.ran = [&](int done, int toRun) {
    if (terminal) ShowProgress(done, toRun, started);
  };

  stopRequested = false;
  struct sigaction stop {
  }, previous{};
  stop.sa_handler = RequestSweepStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, &previous);
  const LocalSweepOutcome outcome = RunLocalSweep(settings, labelled, stopRequested, progress);
  sigaction(SIGINT, &previous, nullptr);
  if (outcome.planFault)
    return ReportSweepFault(outcome.planFault->file.string(), outcome.planFault->status);
  if (terminal) std::cerr << '\n';
  if (outcome.stopped) {
    std::cerr << "Stopped after the running variants (" << outcome.ran << " of " << outcome.toRun
              << " run); run the same command again to go on\n";
    return kExitInterrupted;
  }
  return ReportGathered(settings.folder, outcome.gathered, outcome.gather);
}

}  // namespace

void AddSweepCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<SweepOptions>();
  auto* sweep = app.add_subcommand(
      "sweep",
      "Parameter sweeps: many variants of one model, with inputs sampled from a sweep "
      "description (a TOML file), run here, with GNU parallel or on a Slurm cluster");
  sweep->require_subcommand(1);

  auto* plan = sweep->add_subcommand(
      "plan",
      "Write the variant models (DIR/runs/0001.svoc ...), samples.csv, jobs.txt (for "
      "`parallel < jobs.txt`) and sweep.sbatch (a Slurm job array)");
  plan->add_option("SWEEP", options->sweep, "sweep description (.sweep.toml)")->required();
  plan->add_option("--out", options->out, "folder of the sweep")->required();
  plan->add_option("--cli", options->cli,
                   "the corvane-cli that jobs.txt names (default: this program)");
  plan->footer(
      "Example: corvane-cli sweep plan room.sweep.toml --out sweep && parallel < "
      "sweep/jobs.txt && corvane-cli sweep gather sweep");
  plan->callback([&exitCode, options] { exitCode = Plan(*options); });

  auto* gather = sweep->add_subcommand(
      "gather",
      "Read the variants' CSV files and write summary.csv (mean, sd, 5th, 50th and 95th "
      "percentiles per column and output time), sensitivity.csv (Spearman rank correlations) "
      "and failed.csv");
  gather->add_option("DIR", options->out, "folder of the sweep")->required();
  gather->footer("Example: corvane-cli sweep gather sweep");
  gather->callback([&exitCode, options] { exitCode = Gather(options->out, options->jobs); });

  auto* run = sweep->add_subcommand(
      "run",
      "Plan, run the variants here (N at once, with a progress bar) and gather. Ctrl-C stops "
      "after the running variants; the same command again resumes");
  run->add_option("SWEEP", options->sweep, "sweep description (.sweep.toml)")->required();
  run->add_option("--out", options->out, "folder of the sweep")->required();
  run->add_option("--jobs", options->jobs, "variants run at once (default: the processors)")
      ->check(CLI::Range(1, 1024));
  run->add_option("--cli", options->cli,
                  "the corvane-cli that jobs.txt names (default: this program)");
  run->footer("Example: corvane-cli sweep run room.sweep.toml --out sweep --jobs 2");
  run->callback([&exitCode, options] { exitCode = Run(*options); });
}

}  // namespace corvane::cli
