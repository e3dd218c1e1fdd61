#include "batch/batch_runner.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/csv_files.h"
#include "output/output_tables.h"
#include "run/run_csv_files.h"
#include "run/run_job.h"
#include "shell/open_model.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

// Groups the files whose CSV files share a name, in the given order; the groups
// are ordered by their first file. Only a group's first file runs: the others'
// files would overwrite its results.
std::vector<std::vector<int>> GroupsByCsvName(const std::vector<fs::path>& files) {
  std::vector<std::vector<int>> groups;
  std::map<std::string, std::size_t> groupOf;
  for (int k = 0; k < static_cast<int>(files.size()); ++k) {
    std::string base = CsvBaseName(files[k].filename().string());
    auto [it, added] = groupOf.emplace(base, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(k);
  }
  return groups;
}

}  // namespace

std::string BatchDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  std::strftime(text, sizeof text, "%x %X", &local);
  return text;
}

std::string RunBatchModel(const fs::path& file, const fs::path& folder,
                          const BatchSettings& settings, const std::atomic<bool>& stop,
                          const BatchModelHooks& hooks) {
  Status format = CheckModelFile(file);
  // A file that vanished or cannot be read since it was chosen fails on its own.
  if (format.isIoFailure()) return kOpenFileError;
  if (!format.ok()) return kInvalidModelFile;
  ModelDocument document;
  if (!OpenModelDocument(document, file, settings.labelSet).ok()) return kOpenFileError;
  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return kCompileError;
  CompiledModel& model = *compiled.compiled;
  std::string inUse = OutputFileInUse(file, folder, model.outputOptions);
  if (inUse != "OK") return FileOpenSuffix(inUse);
  // No run is made only to find that its results cannot be kept.
  if (!CheckFolderWritable(folder).ok()) return kCsvWriteError;

  OutputTables tables;
  tables.Layout(model.model, model.outputOptions);
  if (hooks.runStarted) hooks.runStarted(model.model.t1);
  const RunJob job{ChooseSpeed(SpeedChoice::kAutomatic, model.model), {&tables}, hooks.running,
                   settings.solver};
  const RunResult run = RunModel(model, job, stop);
  if (hooks.ran) hooks.ran(tables);
  if (run.end == RunEnd::kStopped) return {};
  if (run.end == RunEnd::kNumericFailure) return kRunTimeError;
  // Tested again: a CSV file may have been opened in another program meanwhile.
  inUse = OutputFileInUse(file, folder, model.outputOptions);
  if (inUse != "OK") return FileOpenSuffix(inUse);
  std::vector<fs::path> written;
  if (!WriteRunCsvFiles(tables, file, folder, written).ok()) return kCsvWriteError;
  return kSuccess;
}

BatchSummary RunBatch(const std::vector<fs::path>& files, const BatchSettings& settings,
                      const std::atomic<bool>& stop, const BatchProgress& progress) {
  BatchSummary summary;
  std::error_code error;
  fs::path folder = files.empty() ? fs::path() : fs::absolute(files.front(), error).parent_path();
  summary.folder = (folder / "").string();
  for (const fs::path& file : files)
    summary.entries.push_back(PadFileName(file.filename().string()));
  summary.start = BatchDateTime();
  auto started = std::chrono::steady_clock::now();

  std::vector<std::string> results(files.size());
  std::vector<bool> done(files.size(), false);
  std::vector<std::vector<int>> groups = GroupsByCsvName(files);
  std::mutex mutex;
  // The progress calls of one model, made one at a time with the others'.
  auto HooksOf = [&](int k) {
    BatchModelHooks hooks;
    if (progress.runStarted)
      hooks.runStarted = [&, k](double duration) {
        std::lock_guard lock(mutex);
        progress.runStarted(k, duration);
      };
    if (progress.running)
      hooks.running = [&, k](const RunProgress& run) {
        std::lock_guard lock(mutex);
        progress.running(k, run);
      };
    if (progress.ran)
      hooks.ran = [&, k](const OutputTables& tables) {
        std::lock_guard lock(mutex);
        progress.ran(k, tables);
      };
    return hooks;
  };
  std::size_t nextGroup = 0;
  int active = 0;  // workers running a group
  std::condition_variable groupDone;
  auto mayStart = [&] {
    return !settings.jobLimit || active < std::max(1, settings.jobLimit->load()) || stop;
  };
  // Runs a group's files in turn; false when the batch was stopped.
  auto runGroup = [&](const std::vector<int>& group) {
    for (int k : group) {
      if (stop) return false;
      std::string name = files[k].filename().string();
      if (progress.started) {
        std::lock_guard lock(mutex);
        progress.started(k, name);
      }
      std::string result = k == group.front()
                               ? RunBatchModel(files[k], folder, settings, stop, HooksOf(k))
                               : kCsvNamesTaken;
      std::lock_guard lock(mutex);
      if (result.empty()) return false;
      results[k] = result;
      done[k] = true;
      if (progress.finished) progress.finished(k, result);
    }
    return true;
  };
  auto worker = [&] {
    for (;;) {
      std::vector<int> group;
      {
        std::unique_lock lock(mutex);
        // A changed limit is seen within a moment even when no group ends.
        while (!mayStart())
          groupDone.wait_for(lock, std::chrono::milliseconds(100));
        if (nextGroup == groups.size() || stop) return;
        group = groups[nextGroup++];
        ++active;
      }
      const bool finished = runGroup(group);
      {
        std::lock_guard lock(mutex);
        --active;
        groupDone.notify_all();
      }
      if (!finished) return;
    }
  };
  std::vector<std::thread> workers;
  int threads = std::max(1, std::min<int>(settings.jobs, static_cast<int>(groups.size())));
  for (int i = 1; i < threads; ++i)
    workers.emplace_back(worker);
  worker();
  for (std::thread& thread : workers)
    thread.join();

  // As in a serial batch, results stand up to the first file not finished.
  for (std::size_t k = 0; k < files.size() && done[k]; ++k)
    summary.entries[k] += results[k];
  summary.interrupted = std::find(done.begin(), done.end(), false) != done.end();
  summary.finish = BatchDateTime();
  summary.elapsedHours =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 3600;
  return summary;
}

}  // namespace corvane
