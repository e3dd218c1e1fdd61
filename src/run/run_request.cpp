/*
 * Carries one run request through fixed stages, each a function that takes the RunOutcome by value
 * and returns it, either as it came or marked by Ended with a kind, a stage, a status and
 * sometimes a file. ExecuteRun gets a compiled model (copied, or read, parsed and compiled),
 * checks the solver settings, the write-back and the CSV folder before any solving, wires the
 * outcome's tables and series and the caller's receivers into a RunJob, runs it, then writes the
 * CSV files and the write-back. After each stage the caller returns as soon as outcome.ok() is
 * false, so a later stage never sees a failed outcome.
 */
#include "run/run_request.h"

#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/concentration_table.h"
#include "output/csv_files.h"
#include "output/output_row_builder.h"
#include "output/write_back.h"
#include "run/run_csv_files.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

// Marks the outcome as ended but keeps all it already holds (model, rows, files written), so a
// caller can report partial results with the fault; `file` stays empty for faults about no file.
RunOutcome Ended(RunOutcome outcome, RunOutcomeKind kind, RunStage stage, Status status,
                 fs::path file = {}) {
  outcome.kind = kind;
  outcome.stage = stage;
  outcome.status = std::move(status);
  outcome.file = std::move(file);
  return outcome;
}

// Reads and parses a model file into a copy of the labelled document.
RunOutcome OpenModelFile(const ModelFileSource& source, RunOutcome outcome) {
  std::string bytes;
  if (Status status = ReadFileBytes(source.file, bytes); !status.ok())
    return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kRead, status,
                 source.file);
  if (Status status = CheckModelBytes(bytes); !status.ok())
    return Ended(std::move(outcome), RunOutcomeKind::kModelFault, RunStage::kFormat, status,
                 source.file);
  // The labelled document is copied in first, so ParseModel fills a document that already carries
  // the row labels; without one it parses into the outcome's fresh document.
  if (source.labelled) outcome.document = *source.labelled;
  if (Status status = ParseModel(bytes, outcome.document); !status.ok())
    return Ended(std::move(outcome), RunOutcomeKind::kModelFault, RunStage::kParse, status,
                 source.file);
  return outcome;
}

// The source as a compiled model in the outcome, or the fault that prevents it.
RunOutcome CompiledSource(const RunRequest& request) {
  RunOutcome outcome;
  // A compiled model is copied, so the run changes only the outcome's copy; there is no document,
  // so no compile follows.
  if (const auto* compiled = std::get_if<CompiledModel>(&request.source)) {
    outcome.model = *compiled;
    return outcome;
  }
  if (const auto* file = std::get_if<ModelFileSource>(&request.source)) {
    outcome = OpenModelFile(*file, std::move(outcome));
    if (!outcome.ok()) return outcome;
  } else {
    // Neither a file nor a compiled model, so the variant holds a ModelDocument; the copy is the
    // one a write-back changes.
    outcome.document = std::get<ModelDocument>(request.source);
  }
  CompileResult compiled = CompileModel(outcome.document);
  if (!compiled.outcome.ok()) {
    // The compile fault's location is kept so the window can point at it; no file is named.
    outcome.location = compiled.outcome.location;
    return Ended(std::move(outcome), RunOutcomeKind::kModelFault, RunStage::kCompile,
                 compiled.outcome.status);
  }
  outcome.model = std::move(compiled.compiled);
  return outcome;
}

fs::path ModelPathOf(const RunRequest& request) {
  // The request's own path wins, then a file source's file; an in-memory source without a path
  // gives an empty path.
  if (!request.modelPath.empty()) return request.modelPath;
  if (const auto* file = std::get_if<ModelFileSource>(&request.source)) return file->file;
  return {};
}

// The CSV files' folder before the run: there, open in no other program, and
// taking files, so that no run is made only to find that its results cannot
// be kept.
RunOutcome CheckCsvTarget(const RunRequest& request, const fs::path& modelPath,
                          RunOutcome outcome) {
  const fs::path& folder = request.csv->folder;
  std::error_code error;
  if (!fs::is_directory(folder, error))
    return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kOutput,
                 Status::IoFailure("No such folder: " + folder.string()), folder);
  const std::string inUse = OutputFileInUse(modelPath, folder, outcome.model->outputOptions);
  // OutputFileInUse gives "OK" when no file is held open, or else the held file's name, which
  // becomes the fault's file.
  if (inUse != "OK")
    return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kHeldOpen,
                 Status::IoFailure("Output file is open in another program: " + inUse), inUse);
  if (Status status = CheckFolderWritable(folder); !status.ok())
    return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kOutput, status, folder);
  return outcome;
}

RunOutcome CheckWriteBack(const RunRequest& request, const fs::path& modelPath,
                          RunOutcome outcome) {
  // Checked before the run, so a model with nothing to write back, or a model file whose folder
  // takes no file, fails before a long run rather than after it; only a file source is saved, so
  // only its folder is checked.
  if (!CanWriteBack(outcome.model->model))
    return Ended(std::move(outcome), RunOutcomeKind::kModelFault, RunStage::kWriteBack,
                 Status::Fault(kNothingToWriteBack));
  if (std::holds_alternative<ModelFileSource>(request.source))
    if (Status status = CheckFolderWritable(modelPath.parent_path()); !status.ok())
      return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kWriteBack, status,
                   modelPath.parent_path());
  return outcome;
}

RunOutcome WriteCsvFiles(const RunRequest& request, const fs::path& modelPath, RunOutcome outcome) {
  const CsvTarget& target = *request.csv;
  // Tested again: a file may have been opened in another program meanwhile.
  const std::string inUse = OutputFileInUse(modelPath, target.folder, outcome.model->outputOptions);
  if (inUse != "OK")
    return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kHeldOpen,
                 Status::IoFailure("Output file is open in another program: " + inUse), inUse);
  // The full-precision layout writes from the recorded series, the standard one from the text
  // tables; ExecuteRun set up the receiver that the chosen layout needs.
  const Status written =
      target.layout == CsvLayout::kFullPrecision
          ? WriteFullPrecisionCsvFiles(outcome.series, modelPath, target.folder, outcome.written,
                                       target.durability)
          : WriteRunCsvFiles(outcome.tables, modelPath, target.folder, outcome.written);
  // A layer resolution other than the model's own adds a note file, and only after the CSV files
  // were written.
  if (written.ok() && !request.solving.layers.isModel()) {
    const Status noted =
        WriteLayerResolutionNote(request.solving.layers, outcome.resolution, modelPath,
                                 target.folder, outcome.written, target.durability);
    if (!noted.ok())
      return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kCsv, noted,
                   LayerResolutionNotePath(modelPath, target.folder));
  }
  if (written.ok()) return outcome;
  // The files go concentrations first: the one that failed follows those written.
  const bool concentrationFailed =
      outcome.written.empty() && HasConcentrationOutput(outcome.model->outputOptions);
  const fs::path failed = CsvName(target.folder, CsvBaseName(modelPath.filename().string()),
                                  concentrationFailed ? CsvKind::kConcentration : CsvKind::kFlux);
  return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kCsv, written, failed);
}

// The state the run left becomes the model's initial state; a model file is
// saved with it.
RunOutcome WriteBack(const RunRequest& request, const fs::path& modelPath, RunOutcome outcome) {
  const std::optional<double> time = WriteBackTime(outcome.run, outcome.model->model);
  // No time means nothing to write back (after a numeric failure), and the outcome passes on
  // unchanged.
  if (!time) return outcome;
  // The state goes into the document before saving, so even when the save fails the outcome's
  // document and writtenBackAt show the new initial state.
  WriteBackState(outcome.model->model, outcome.model->y, outcome.document);
  outcome.writtenBackAt = time;
  if (std::holds_alternative<ModelFileSource>(request.source))
    if (Status status = WriteModel(modelPath, outcome.document); !status.ok())
      return Ended(std::move(outcome), RunOutcomeKind::kFileFault, RunStage::kSave, status,
                   modelPath);
  return outcome;
}

}  // namespace

std::string SolverName(const RunStart& start) {
  // The stiff solver is named with its layers only when they differ from the model's; RKF45 is
  // named by its speed, and a speed not listed in the switch reads as normal.
  if (start.solver == Solver::kBdf)
    return start.layers.isModel()
               ? "Stiff solver (CVODE BDF)"
               : "Stiff solver (CVODE BDF), layers " + LayerResolutionText(start.layers);
  switch (start.speed) {
    case SpeedMode::kSlow:
      return "RKF45 at slow speed";
    case SpeedMode::kVerySlow:
      return "RKF45 at very slow speed";
    case SpeedMode::kNormal:
      break;
  }
  return "RKF45 at normal speed";
}

SpeedMode RunSpeed(const RunRequest& request, const model_t& model) {
  // The stiff solver has no speeds and a write-back always runs at normal speed, whatever was
  // chosen; only the automatic choice looks at the model.
  if (request.solving.solver == Solver::kBdf || request.writeBack) return SpeedMode::kNormal;
  switch (request.solving.speed) {
    case SpeedChoice::kNormal:
      return SpeedMode::kNormal;
    case SpeedChoice::kSlow:
      return SpeedMode::kSlow;
    case SpeedChoice::kVerySlow:
      return SpeedMode::kVerySlow;
    case SpeedChoice::kAutomatic:
      break;
  }
  return NumericalDifficulty(model) ? SpeedMode::kSlow : SpeedMode::kNormal;
}

RunOutcome ExecuteRun(const RunRequest& request, const std::atomic<bool>& stop) {
  RunOutcome outcome = CompiledSource(request);
  if (!outcome.ok()) return outcome;
  // Checked after the compile, so this fault still carries the compiled model; it is reported at
  // the compile stage.
  if (Status settings = CheckSolverSettings(request.solving); !settings.ok())
    return Ended(std::move(outcome), RunOutcomeKind::kModelFault, RunStage::kCompile, settings);
  const fs::path modelPath = ModelPathOf(request);
  // Both checks come before the run; write-back first, so a request failing both reports the
  // write-back fault.
  if (request.writeBack) {
    outcome = CheckWriteBack(request, modelPath, std::move(outcome));
    if (!outcome.ok()) return outcome;
  }
  if (request.csv) {
    outcome = CheckCsvTarget(request, modelPath, std::move(outcome));
    if (!outcome.ok()) return outcome;
  }

  CompiledModel& model = *outcome.model;
  const bool standardCsv = request.csv && request.csv->layout == CsvLayout::kStandard;
  const bool fullCsv = request.csv && request.csv->layout == CsvLayout::kFullPrecision;
  RunJob job;
  // The tables are kept when asked for or when the standard CSV needs them, the series likewise
  // for the full-precision CSV; the outcome's receivers come before the caller's.
  if (request.keepTables || standardCsv) {
    outcome.tables.Layout(model.model, model.outputOptions);
    job.receivers.push_back(&outcome.tables);
  }
  if (request.keepSeries || fullCsv) {
    const OutputRowBuilder columns(model.model, model.outputOptions);
    outcome.series.Reset(columns.concentrationColumns(), columns.fluxColumns());
    job.receivers.push_back(&outcome.series);
  }
  job.receivers.insert(job.receivers.end(), request.receivers.begin(), request.receivers.end());
  job.progress = request.progress;
  job.solver = request.solving.solver;
  job.speed = RunSpeed(request, model.model);
  job.relativeTolerance = request.solving.relativeTolerance;
  job.layers = request.solving.layers;
  // Kept for NumericFailureText, which reports how far the run came out of Np points.
  outcome.outputPoints = model.model.Np;
  // slowForDifficulty holds only when the automatic rule, not the caller, chose slow speed: RKF45,
  // automatic choice, no write-back, and slow as the result.
  outcome.start = {model.model.t1, job.solver, job.speed,
                   request.solving.solver == Solver::kRkf45 &&
                       request.solving.speed == SpeedChoice::kAutomatic && !request.writeBack &&
                       job.speed == SpeedMode::kSlow,
                   request.solving.layers};
  // Called once, after every check has passed and just before solving.
  if (request.started) request.started(outcome.start);

  outcome.run = RunModel(model, job, stop, &outcome.resolution);
  // A numeric failure returns before any CSV file or write-back, as NumericFailureText's "no CSV
  // file written" says; the status is copied out before the outcome is moved into Ended.
  if (outcome.run.end == RunEnd::kNumericFailure) {
    Status failure = outcome.run.status;
    return Ended(std::move(outcome), RunOutcomeKind::kNumericFailure, RunStage::kRun, failure);
  }
  const bool stopped = outcome.run.end == RunEnd::kStopped;
  // A stopped run gets CSV files only when the target asks for them; a write-back still follows,
  // at the last row's time.
  if (request.csv && (!stopped || request.csv->whenStopped)) {
    outcome = WriteCsvFiles(request, modelPath, std::move(outcome));
    if (!outcome.ok()) return outcome;
  }
  if (request.writeBack) {
    outcome = WriteBack(request, modelPath, std::move(outcome));
    if (!outcome.ok()) return outcome;
  }
  // The stopped kind is set only after the files and the write-back, so a fault of theirs is
  // reported in its place.
  if (stopped)
    return Ended(std::move(outcome), RunOutcomeKind::kStopped, RunStage::kRun,
                 Status::Fault(kStoppedByUser));
  return outcome;
}

std::string NumericFailureText(const RunOutcome& outcome) {
  // For example the status text, then "(after 12 of 50 output points; no CSV file written)", then
  // "the solver says:" and the reason on the next line.
  return outcome.status.text() + " (after " + std::to_string(outcome.run.points) + " of " +
         std::to_string(outcome.outputPoints) + " output points; no CSV file written)\n" +
         "the solver says: " + outcome.run.failure;
}

}  // namespace corvane
