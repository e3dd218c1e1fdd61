#include "batch/batch_runner.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "common/exception_text.h"
#include "output/csv_files.h"
#include "output/output_tables.h"
#include "run/run_request.h"
#include "shell/row_labels.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

// What the batch reports about one model's run.
struct BatchModelHooks {
  std::function<void(double duration)> runStarted;
  std::function<void(const RunProgress& run)> running;
  std::function<void(const OutputTables& tables)> ran;
};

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

// The result suffix of a model's run; empty when it was stopped.
std::string ResultOf(const RunOutcome& outcome) {
  switch (outcome.stage) {
    case RunStage::kRead:
    case RunStage::kParse:
      return kOpenFileError;
    case RunStage::kFormat:
      // A file that vanished or became unreadable since it was chosen fails on its own.
      return outcome.status.isIoFailure() ? kOpenFileError : kInvalidModelFile;
    case RunStage::kCompile:
      return kCompileError;
    case RunStage::kHeldOpen:
      return FileOpenSuffix(outcome.file.string());
    case RunStage::kRun:
      return outcome.kind == RunOutcomeKind::kStopped ? std::string() : kRunTimeError;
    case RunStage::kDone:
      return kSuccess;
    default:
      return kCsvWriteError;
  }
}

// Runs one model of the batch, its CSV files going into `folder`.
std::string RunBatchModel(const fs::path& file, const fs::path& folder,
                          const ModelDocument& labelled, const BatchSettings& settings,
                          const std::atomic<bool>& stop, const BatchModelHooks& hooks) {
  RunRequest request;
  request.source = ModelFileSource{file, &labelled};
  request.solving = settings.solving;
  request.receivers = settings.receivers;
  request.csv = CsvTarget{folder};
  bool ran = false;
  request.started = [&](const RunStart& start) {
    ran = true;
    if (hooks.runStarted) hooks.runStarted(start.duration);
  };
  request.progress = hooks.running;
  try {
    RunOutcome outcome = ExecuteRun(request, stop);
    if (ran && hooks.ran) hooks.ran(outcome.tables);
    return ResultOf(outcome);
  } catch (...) {
    // Out of memory, above all: this file fails, the batch goes on.
    return " = Fail (" + CurrentExceptionText() + ")";
  }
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

  // The row labels, read once for every model; without them no model opens.
  std::optional<ModelDocument> labelled{std::in_place};
  if (!LoadRowLabels(*labelled, settings.labelSet).ok()) labelled.reset();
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
      std::string result =
          k == group.front()
              ? (labelled ? RunBatchModel(files[k], folder, *labelled, settings, stop, HooksOf(k))
                          : kOpenFileError)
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
