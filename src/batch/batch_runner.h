#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_report.h"

namespace corvane {

// What a batch reports about each model while it runs.
struct BatchProgress {
  std::function<void(int index, const std::string& fileName)> started;
  std::function<void(int index, const std::string& result)> finished;
};

// Runs model files one after another, or up to `jobs` at once: each is
// format-checked, opened with the row labels of `labelSet`, compiled, tested
// for CSV files held open, run (slow when it looks numerically difficult) and
// its output tables written as CSV files into the batch folder, the first
// file's folder; a CSV file that cannot be written fails that model. The summary lists the files in
// the given order with their results; a run stopped through `stop` ends the batch, and the files
// not finished by then keep their bare padded names. Files whose CSV files would have the same
// names run in the given order, so the last one's files remain, as in a serial batch.
BatchSummary RunBatch(const std::vector<std::filesystem::path>& files,
                      const std::filesystem::path& labelSet, int jobs,
                      const std::atomic<bool>& stop, const BatchProgress& progress = {});

// The result suffix of one model of a batch whose CSV files go to `folder`;
// empty when the run was stopped.
std::string RunBatchModel(const std::filesystem::path& file, const std::filesystem::path& folder,
                          const std::filesystem::path& labelSet, const std::atomic<bool>& stop);

// The date and time of now, in the user's date and time formats.
std::string BatchDateTime();

}  // namespace corvane
