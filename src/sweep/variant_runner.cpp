#include "sweep/variant_runner.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <mutex>

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/output_row_builder.h"
#include "output/series_recorder.h"
#include "run/run_csv_files.h"
#include "run/run_job.h"

namespace corvane {
namespace {

// A status as one line of the log, with the platform's detail.
std::string StatusLine(const Status& status) {
  std::string line = status.text();
  if (!status.detail().empty()) line += " (" + status.detail() + ")";
  return line + '\n';
}

// The run of one variant; returns what its log is to hold.
std::string RunAndLog(const VariantFiles& files, const ModelDocument& labelled,
                      const std::string& solverName) {
  std::string bytes;
  if (Status status = ReadFileBytes(files.model, bytes); !status.ok()) return StatusLine(status);
  ModelDocument document = labelled;
  if (Status status = ParseModel(bytes, document); !status.ok())
    return files.model.string() + ": " +
           (status.isIoFailure() ? status.detail() : status.text()) + '\n';
  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) {
    std::string message = compiled.outcome.status.text();
    std::replace(message.begin(), message.end(), '\r', '\n');
    return message + '\n';
  }
  CompiledModel& model = *compiled.compiled;

  // The speed rule of the command line's run: automatic for RKF45.
  const Solver solver = solverName == "bdf" ? Solver::kBdf : Solver::kRkf45;
  const SpeedMode speed = ChooseSpeed(
      solver == Solver::kBdf ? SpeedChoice::kNormal : SpeedChoice::kAutomatic, model.model);
  std::string log;
  if (solver == Solver::kRkf45 && speed == SpeedMode::kSlow)
    log = "This model might cause numerical difficulty: running at slow speed.\n";

  SeriesRecorder series;
  const OutputRowBuilder columns(model.model, model.outputOptions);
  series.Reset(columns.concentrationColumns(), columns.fluxColumns());
  const std::atomic<bool> never{false};  // a stopped sweep lets its running variants finish
  const RunResult result = RunModel(model, RunJob{speed, {&series}, {}, solver}, never);
  if (result.end == RunEnd::kNumericFailure)
    return log + result.status.text() + " (after " + std::to_string(result.points) + " of " +
           std::to_string(model.model.Np) + " output points; no CSV file written)\n" +
           "the solver says: " + result.failure + '\n';
  std::vector<std::filesystem::path> written;
  // Made durable with the other variants' files once the sweep has run them.
  if (Status status = WriteFullPrecisionCsvFiles(series, files.model, files.model.parent_path(),
                                                 written, Durability::kDeferred);
      !status.ok())
    log += StatusLine(status);
  return log;
}

}  // namespace

void RunVariant(const VariantFiles& files, const ModelDocument& labelled,
                const std::string& solver) {
  std::string log;
  try {
    log = RunAndLog(files, labelled, solver);
  } catch (const std::exception& error) {
    // Out of memory, above all: this variant fails, the sweep goes on.
    log = std::string("the run failed: ") + error.what() + '\n';
  }
  // Written as the command line's standard error would be: always, so that an
  // earlier attempt's messages do not outlive it.
  std::ofstream(files.log, std::ios::binary | std::ios::trunc) << log;
}

int RunVariants(const std::vector<VariantFiles>& variants, const ModelDocument& labelled,
                const std::string& solver, int parallel, const std::atomic<bool>& stop,
                const std::function<void(int done)>& finished) {
  std::mutex reporting;
  int done = 0;
  ParallelFor(variants.size(), parallel, [&](std::size_t variant) {
    if (stop) return;  // the variants not started yet are passed over
    RunVariant(variants[variant], labelled, solver);
    const std::lock_guard<std::mutex> lock(reporting);
    ++done;
    if (finished) finished(done);
  });
  return done;
}

}  // namespace corvane
