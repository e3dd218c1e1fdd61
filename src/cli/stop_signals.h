#pragma once

// Ctrl-C (SIGINT) and SIGTERM (what scancel, a Slurm time limit, timeout and
// kill send) both ask a command to stop as the window's Stop button does: it
// winds down, keeps what it has done and exits with kExitInterrupted.

#include <csignal>

#include <atomic>

namespace corvane::cli {

class StopSignals {
 public:
  // Clears the request and handles both signals while this object lives.
  StopSignals();
  ~StopSignals();  // the handlers before it again
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Set by either signal; polled by the work.
  const std::atomic<bool>& requested() const;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace corvane::cli
