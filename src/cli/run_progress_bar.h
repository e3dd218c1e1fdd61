#pragma once

// A run's progress bar on standard error: share done, simulated time reached,
// elapsed and remaining time, redrawn at most ten times a second.

#include <chrono>

#include "engine/run_loop.h"

namespace corvane::cli {

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // For a run of `duration` hours.
  explicit ProgressBar(double duration) : duration_(duration), start_(Clock::now()) {}

  void Show(const RunProgress& p);
  // Ends the bar's line.
  void Finish();

 private:
  double duration_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
};

}  // namespace corvane::cli
