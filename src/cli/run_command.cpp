#include "cli/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/program_setup.h"
#include "cli/report_status.h"
#include "common/clock_text.h"
#include "common/number_format.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/csv_files.h"
#include "output/output_row_builder.h"
#include "output/output_tables.h"
#include "output/series_recorder.h"
#include "output/write_back.h"
#include "run/run_csv_files.h"
#include "run/run_job.h"

namespace corvane::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Set by Ctrl-C: the run stops after the current output point.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) {
  stopRequested = true;
}

struct RunOptions {
  std::string model;
  std::string speed = "auto";
  std::string out;
  bool save = false;  // write the final state back into the model file
  std::string solver = "rkf45";
  std::string precision = "normal";
};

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

// A progress bar on standard error, redrawn at most ten times a second.
class ProgressBar {
 public:
  explicit ProgressBar(double duration) : duration_(duration), start_(Clock::now()) {}

  void Show(const RunProgress& p) {
    const auto now = Clock::now();
    if (p.point < p.points && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double fraction = std::clamp(p.fraction, 0.0, 1.0);
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(fraction * kWidth + 0.5);
    std::ostringstream line;
    line << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
         << static_cast<int>(fraction * 100 + 0.5) << "%  t = " << FormatFixed(p.t, 6, 1) << " of "
         << FormatGeneral(duration_, 6, 2) << " h  elapsed " << ClockText(elapsed);
    if (fraction > 0 && p.point < p.points)
      line << "  left " << ClockText(elapsed * (1 - fraction) / fraction);
    line << "   ";
    std::cerr << line.str() << std::flush;
  }
  void Finish() { std::cerr << '\n'; }

 private:
  double duration_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
};

int Run(const RunOptions& options) {
  ModelDocument document;
  if (std::optional<int> failed = OpenModel(options.model, document)) return *failed;
  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return ReportCompileFault(compiled.outcome);
  CompiledModel& model = *compiled.compiled;
  if (options.save && !CanWriteBack(model.model)) {
    std::cerr << kNothingToWriteBack << '\n';
    return kExitFault;
  }

  const Solver solver = options.solver == "bdf" ? Solver::kBdf : Solver::kRkf45;
  SpeedChoice choice = SpeedChoice::kAutomatic;
  if (options.speed == "normal" || options.save || solver == Solver::kBdf)
    choice = SpeedChoice::kNormal;
  if (options.speed == "slow") choice = SpeedChoice::kSlow;
  if (options.speed == "very-slow") choice = SpeedChoice::kVerySlow;
  const SpeedMode speed = ChooseSpeed(choice, model.model);
  if (choice == SpeedChoice::kAutomatic && speed == SpeedMode::kSlow)
    std::cerr << "This model might cause numerical difficulty: running at slow speed.\n";

  std::error_code error;
  const fs::path modelPath = fs::absolute(options.model, error);
  const fs::path folder = options.out.empty() ? modelPath.parent_path() : fs::path(options.out);
  if (!fs::is_directory(folder, error))
    return ReportFailure(Status::IoFailure("No such folder: " + folder.string()));
  const std::string inUse = OutputFileInUse(modelPath, folder, model.outputOptions);
  if (inUse != "OK")
    return ReportFailure(Status::IoFailure("Output file is open in another program: " + inUse));
  // No run is made only to find that its results cannot be kept.
  if (Status status = CheckFolderWritable(folder); !status.ok()) return ReportFailure(status);
  if (options.save)
    if (Status status = CheckFolderWritable(modelPath.parent_path()); !status.ok())
      return ReportFailure(status);

  const bool fullPrecision = options.precision == "full";
  OutputTables tables;
  SeriesRecorder series;
  if (fullPrecision) {
    const OutputRowBuilder columns(model.model, model.outputOptions);
    series.Reset(columns.concentrationColumns(), columns.fluxColumns());
  } else {
    tables.Layout(model.model, model.outputOptions);
  }
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  ProgressBar bar(model.model.t1);
  RunJob job{speed, {fullPrecision ? static_cast<RowReceiver*>(&series) : &tables}, {}, solver};
  if (terminal) job.progress = [&](const RunProgress& p) { bar.Show(p); };

  const auto started = Clock::now();
  stopRequested = false;
  std::signal(SIGINT, RequestStop);
  const RunResult result = RunModel(model, job, stopRequested);
  std::signal(SIGINT, SIG_DFL);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (terminal) bar.Finish();

  if (result.end == RunEnd::kNumericFailure) {
    std::cerr << "corvane-cli: " << result.status.text() << " (after " << result.points << " of "
              << model.model.Np << " output points; no CSV file written)\n"
              << "corvane-cli: the solver says: " << result.failure << '\n';
    return kExitNumericFailure;
  }

  // The tables as far as they were filled, also after Ctrl-C.
  std::vector<fs::path> written;
  const Status writing = fullPrecision
                             ? WriteFullPrecisionCsvFiles(series, modelPath, folder, written)
                             : WriteRunCsvFiles(tables, modelPath, folder, written);
  if (!writing.ok()) return ReportFailure(writing);

  if (result.end == RunEnd::kStopped) std::cerr << kStoppedByUser << '\n';
  std::ostringstream summary;
  summary << modelPath.filename().string() << ": " << FormatGeneral(result.t, 6, 2) << " h in "
          << result.points << " output points "
          << (solver == Solver::kBdf ? std::string("with the stiff solver")
                                     : std::string("at ") + SpeedName(speed) + " speed")
          << ", " << FormatFixed(seconds, 6, 2) << " s";
  for (std::size_t i = 0; i < written.size(); ++i)
    summary << (i == 0 ? "; wrote " : ", ") << written[i].string();
  std::cout << summary.str() << '\n';

  if (options.save) {
    // The state of the last output row becomes the model's initial state.
    WriteBackState(model.model, model.y, document);
    if (Status status = WriteModel(modelPath, document); !status.ok()) return ReportFailure(status);
    std::cout << WriteBackConfirmation(*WriteBackTime(result, model.model)) << '\n';
  }
  return result.end == RunEnd::kStopped ? kExitInterrupted : kExitOk;
}

}  // namespace

void AddRunCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<RunOptions>();
  auto* run = app.add_subcommand(
      "run",
      "Open, compile and run a model; write its output tables as CSV files (MODEL.csv and "
      "MODEL(Rate).csv, as the output options choose them). Ctrl-C stops after the current "
      "output point and writes the rows so far");
  run->add_option("MODEL", options->model, "model file (.svoc)")->required();
  auto* speedOption =
      run->add_option("--speed", options->speed,
                      "auto (normal, or slow for a model likely to be difficult), normal, slow or "
                      "very-slow")
          ->check(CLI::IsMember({"auto", "normal", "slow", "very-slow"}))
          ->capture_default_str();
  run->add_option("--out", options->out, "folder for the CSV files (default: the model's folder)");
  run->add_flag("--save", options->save,
                "run at normal speed, then write the final state back into the model as its "
                "new initial state and save the model file")
      ->excludes(speedOption);
  run->add_option(
         "--solver", options->solver,
         "rkf45 (the classic explicit Runge-Kutta-Fehlberg integrator with restarts, as the "
         "window's Run uses, at the chosen speed) or bdf (a stiff solver, "
         "much faster on long runs; it has no speeds)")
      ->check(CLI::IsMember({"rkf45", "bdf"}))
      ->capture_default_str();
  run->add_option(
         "--precision", options->precision,
         "normal (the program's standard CSV layout) or full (one header row and every number "
         "with 17 significant digits, for analysis tools)")
      ->check(CLI::IsMember({"normal", "full"}))
      ->capture_default_str();
  run->parse_complete_callback([options] {
    if (options->solver == "bdf" && options->speed != "auto")
      throw CLI::ValidationError("--speed", "applies to the rkf45 solver only");
  });
  run->footer("Example: corvane-cli run room.svoc --out results");
  run->callback([&exitCode, options] { exitCode = Run(*options); });
}

}  // namespace corvane::cli
