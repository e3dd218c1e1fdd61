#pragma once

// Runs the variants of a sweep on this machine as child processes, the same
// command lines that jobs.txt gives GNU parallel, at most N at once.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvane {

struct VariantJob {
  std::vector<std::string> arguments;  // the program first
  std::filesystem::path log;           // receives the job's standard error
};

// Runs the jobs, at most `parallel` at once. Each child runs in a process
// group of its own, so a Ctrl-C at the terminal reaches only this program: once
// `stop` is set no further job starts and the running ones finish. A job that
// cannot be started or is ended by a signal says so in its log. `finished` is
// called after each job. Returns the number of jobs that ran to their end.
int RunVariantJobs(const std::vector<VariantJob>& jobs, int parallel, const std::atomic<bool>& stop,
                   const std::function<void(int done)>& finished);

}  // namespace corvane
