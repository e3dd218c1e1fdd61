#pragma once

// What an integrator looks at between two of its steps: the run's stop
// request, and a report of the time reached, for a progress display inside an
// output interval. Per step this costs a countdown and a relaxed atomic load;
// the clock is read only when the countdown runs out, and the countdown is
// sized so that this happens about every 20 ms, whatever a step costs.
//
// The report runs inside the integrator, whose failure handling turns the
// exceptions of a derivative into a failed run. So an exception thrown by the
// report is kept here, the integrator is told to stop, and the run loop
// throws it again outside the integrator.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

namespace corvane {

class StepWatch {
 public:
  using Clock = std::chrono::steady_clock;
  using Report = std::function<void(double reached)>;

  // `report` (may be empty) is called at most once per `period`; a period of
  // 0 reports at every look at the clock, the first after the first step.
  StepWatch(const std::atomic<bool>& stop, Report report, Clock::duration period);

  // After a step that reached time t (h): true when the integrator is to stop.
  bool Stepped(double t) {
    if ((--countdown_ > 0 || !Look(t)) && !stop_.load(std::memory_order_relaxed)) return false;
    stoppedAt_ = t;
    saidStop_ = true;
    return true;
  }

  // The time of the step after which the watch said stop (h).
  double stoppedAt() const { return stoppedAt_; }
  // The watch said stop (an integrator that had reached its target then
  // finishes the interval; the run ends after it).
  bool saidStop() const { return saidStop_; }

  // Throws again what the report threw, if it threw.
  void RethrowReportFailure() const;

 private:
  // Reads the clock, sizes the next countdown and reports when due; true when
  // the report threw.
  bool Look(double t);

  const std::atomic<bool>& stop_;
  Report report_;
  Clock::duration period_;
  std::int64_t stride_ = 1;  // steps between two looks at the clock
  std::int64_t countdown_ = 1;
  Clock::time_point lastLook_;
  Clock::time_point lastReport_;
  std::exception_ptr reportFailure_;
  double stoppedAt_ = 0;
  bool saidStop_ = false;
};

}  // namespace corvane
