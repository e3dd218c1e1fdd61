#pragma once

// One run, from what to run to what came of it, the same for every caller (the
// command line, the batch, a sweep's variants, the window): the model opened
// and compiled, the speed rule, the output folder checked before a long run,
// the run itself, the CSV files and the write-back of the final state. Callers
// only say what they want and format the outcome.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/fault_location.h"
#include "common/status.h"
#include "common/text_file.h"
#include "compiler/model_records.h"
#include "document/model_document.h"
#include "engine/run_loop.h"
#include "output/output_row.h"
#include "output/output_tables.h"
#include "output/series_recorder.h"
#include "run/run_job.h"
#include "run/solver_settings.h"

namespace corvane {

// A model file, opened into a copy of `labelled`, a document that holds the
// program's row labels (so that the labels are read once for many runs).
struct ModelFileSource {
  std::filesystem::path file;
  const ModelDocument* labelled = nullptr;
};

// What to run: a model file, a document in memory, or a compiled model (run
// from its initial state; the caller's copy is not touched).
using RunSource = std::variant<ModelFileSource, ModelDocument, CompiledModel>;

enum class CsvLayout {
  kStandard,       // the program's standard CSV layout, from the text tables
  kFullPrecision,  // one header row, every number with 17 significant digits
};

// Where the CSV files of a run go.
struct CsvTarget {
  std::filesystem::path folder;
  CsvLayout layout = CsvLayout::kStandard;
  Durability durability = Durability::kSynced;
  // The rows of a stopped run are written too (the command line keeps them;
  // a batch leaves a stopped model without files).
  bool whenStopped = false;
};

// Said just before the run starts, once every check has passed.
struct RunStart {
  double duration = 0;  // hours
  Solver solver = Solver::kRkf45;
  SpeedMode speed = SpeedMode::kNormal;
  // The speed rule chose slow speed for a model that looks numerically difficult.
  bool slowForDifficulty = false;
  LayerResolution layers;
};

// The solver of a run as a status window names it: "RKF45 at very slow speed",
// "Stiff solver (CVODE BDF)".
std::string SolverName(const RunStart& start);

struct RunRequest {
  RunSource source;
  // The file the CSV files are named after, and the model file that a
  // write-back saves; for a model file source, that file when empty.
  std::filesystem::path modelPath;
  // Settings that do not go together (CheckSolverSettings) are refused as a
  // fault of the model's compile stage.
  SolverSettings solving;
  // What the outcome keeps in memory: the text tables, the rows as numbers.
  bool keepTables = false;
  bool keepSeries = false;
  // Further receivers of every row, after the outcome's own.
  std::vector<RowReceiver*> receivers;
  std::function<void(const RunStart&)> started;
  // After each output point, and inside the intervals with the time reached.
  std::function<void(const RunProgress&)> progress;
  std::optional<CsvTarget> csv;
  // Write the state the run left back into the document as its new initial
  // state; a model file source is saved with it.
  bool writeBack = false;
};

enum class RunOutcomeKind {
  kSuccess,
  kModelFault,      // the model file's format or contents, a compile fault, nothing to write back
  kFileFault,       // a file that cannot be read or written, or is held open: `file` names it
  kNumericFailure,  // the solver gave up: `run.failure` says why
  kStopped,         // stopped on request; the rows so far stand
};

// Where a run ended, for callers whose reports tell these apart.
enum class RunStage {
  kRead,       // the model file could not be read
  kFormat,     // the model file failed the format check
  kParse,      // the model file's contents are not where the format has them
  kCompile,    // the model checks or the compile
  kWriteBack,  // nothing to write back, or the model file cannot take it
  kOutput,     // the output folder: missing, or no file can be made in it
  kHeldOpen,   // a CSV file is open in another program
  kRun,        // the run itself
  kCsv,        // a CSV file could not be written
  kSave,       // the model file could not be saved after a write-back
  kDone,
};

struct RunOutcome {
  RunOutcomeKind kind = RunOutcomeKind::kSuccess;
  RunStage stage = RunStage::kDone;
  Status status = Status::Ok();  // the message of a fault or failure
  FaultLocation location;        // where a compile fault lies in the window
  std::filesystem::path file;    // the file a file fault is about
  RunResult run;                 // the run loop's account (points, time, counters)
  RunStart start;
  int outputPoints = 0;  // Np
  // The compiled model; after the run it holds the state the run left.
  std::optional<CompiledModel> model;
  ModelDocument document;  // a model file's document, with the state written back
  OutputTables tables;     // when kept
  SeriesRecorder series;   // when kept
  std::vector<std::filesystem::path> written;  // CSV files, in the order written
  std::optional<double> writtenBackAt;         // the time of the state written back
  ResolutionReached resolution;                // the grid the layers ran on

  bool ok() const { return kind == RunOutcomeKind::kSuccess; }
};

// Does the whole run the request asks for; `stop` is polled at each output
// point and between the integrator's steps. Never throws for a fault of the
// model or the files; an exception (out of memory) is the caller's to catch.
RunOutcome ExecuteRun(const RunRequest& request, const std::atomic<bool>& stop);

// The speed mode of a run: the stiff solver has no speeds and a write-back
// runs at normal speed; otherwise the choice, where automatic is normal speed,
// or slow speed for a model that looks numerically difficult.
SpeedMode RunSpeed(const RunRequest& request, const model_t& model);

// What the command line and a sweep's log say of a numeric failure: the
// message, how far the run came, that no CSV file was written, and the
// solver's reason, on two lines.
std::string NumericFailureText(const RunOutcome& outcome);

inline constexpr const char* kSlowForDifficultyNote =
    "This model might cause numerical difficulty: running at slow speed.";

}  // namespace corvane
