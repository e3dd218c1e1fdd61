#include "sweep/variant_runner.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "common/exception_text.h"
#include "common/parallel_for.h"
#include "run/run_request.h"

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
                      const SolverSettings& solving) {
  RunRequest request;
  request.source = ModelFileSource{files.model, &labelled};
  request.solving = solving;
  // Made durable with the other variants' files once the sweep has run them.
  request.csv =
      CsvTarget{files.model.parent_path(), CsvLayout::kFullPrecision, Durability::kDeferred};
  std::string log;
  request.started = [&log](const RunStart& start) {
    if (start.slowForDifficulty) log = std::string(kSlowForDifficultyNote) + '\n';
  };
  const std::atomic<bool> never{false};  // a stopped sweep lets its running variants finish
  const RunOutcome outcome = ExecuteRun(request, never);
  switch (outcome.stage) {
    case RunStage::kDone:
      return log;
    case RunStage::kFormat:
    case RunStage::kParse:
      return files.model.string() + ": " +
             (outcome.status.isIoFailure() ? outcome.status.detail() : outcome.status.text()) +
             '\n';
    case RunStage::kCompile: {
      std::string message = outcome.status.text();
      std::replace(message.begin(), message.end(), '\r', '\n');
      return message + '\n';
    }
    case RunStage::kRun:
      return log + NumericFailureText(outcome) + '\n';
    default:
      return log + StatusLine(outcome.status);
  }
}

}  // namespace

void RunVariant(const VariantFiles& files, const ModelDocument& labelled,
                const SolverSettings& solving) {
  std::string log;
  try {
    log = RunAndLog(files, labelled, solving);
  } catch (...) {
    // Out of memory, above all: this variant fails, the sweep goes on.
    log = "the run failed: " + CurrentExceptionText() + '\n';
  }
  // Written as the command line's standard error would be: always, so that an
  // earlier attempt's messages do not outlive it.
  std::ofstream(files.log, std::ios::binary | std::ios::trunc) << log;
}

int RunVariants(const std::filesystem::path& folder, int variants, const std::vector<int>& toRun,
                const ModelDocument& labelled, const SolverSettings& solving, int parallel,
                const std::atomic<bool>& stop, const std::function<void(int done)>& finished) {
  std::mutex reporting;
  int done = 0;
  ParallelFor(toRun.size(), parallel, [&](std::size_t k) {
    if (stop) return;  // the variants not started yet are passed over
    RunVariant(FilesOfVariant(folder, toRun[k], variants), labelled, solving);
    const std::lock_guard<std::mutex> lock(reporting);
    ++done;
    if (finished) finished(done);
  });
  return done;
}

}  // namespace corvane
