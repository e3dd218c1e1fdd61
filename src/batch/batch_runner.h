#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "engine/run_loop.h"
#include "output/output_tables.h"
#include "run/solver_settings.h"

namespace corvane {

// How a batch runs its models.
struct BatchSettings {
  std::filesystem::path labelSet;  // the row labels the models are opened with
  int jobs = 1;                    // models run at once, at most
  // When set, how many of the `jobs` may run at once, read before each model
  // starts, so that a window can change it while the batch goes on.
  const std::atomic<int>* jobLimit = nullptr;
  // How every model is solved: RKF45 at the automatic speed unless it says otherwise.
  SolverSettings solving{};
  // Further receivers of every model's rows, called from the batch's threads.
  std::vector<RowReceiver*> receivers{};
};

// What a batch reports about each model while it runs. The calls come from the
// worker threads, one at a time.
struct BatchProgress {
  std::function<void(int index, const std::string& fileName)> started;
  // When the model's run starts, with its simulation duration in hours.
  std::function<void(int index, double duration)> runStarted;
  // After each output point of the model's run, and inside the intervals with
  // the time reached.
  std::function<void(int index, const RunProgress& run)> running;
  // After the model's run (completed, stopped or failed), with its output tables.
  std::function<void(int index, const OutputTables& tables)> ran;
  std::function<void(int index, const std::string& result)> finished;
};

// Runs model files one after another, or up to `settings.jobs` at once: each is
// format-checked, opened with the row labels of the label set, compiled, tested
// for CSV files held open, run (slow when it looks numerically difficult) and
// its output tables written as CSV files into the batch folder, the first
// file's folder; a folder that takes no file or a CSV file that cannot be written fails that
// model, and so does an exception in its run (" = Fail (not enough memory)"). The summary lists the
// files in the given order with their results; a run stopped through `stop` ends the batch, and the
// files not finished by then keep their bare padded names. A file whose CSV files would have the
// names of an earlier file's is refused (kCsvNamesTaken), so that no model's results overwrite
// another's.
BatchSummary RunBatch(const std::vector<std::filesystem::path>& files,
                      const BatchSettings& settings, const std::atomic<bool>& stop,
                      const BatchProgress& progress = {});

// The date and time of now, in the user's date and time formats.
std::string BatchDateTime();

}  // namespace corvane
