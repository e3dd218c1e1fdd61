#include "engine/step_watch.h"

#include <algorithm>

namespace corvane {
namespace {

// How often the watch reads the clock: often enough for a report period of a
// quarter second, rarely enough to cost nothing.
constexpr StepWatch::Clock::duration kLookEvery = std::chrono::milliseconds(20);

}  // namespace

StepWatch::StepWatch(const std::atomic<bool>& stop, Report report, Clock::duration period)
    : stop_(stop),
      report_(std::move(report)),
      period_(period),
      lastLook_(Clock::now()),
      lastReport_(lastLook_) {}

bool StepWatch::Look(double t) {
  const Clock::time_point now = Clock::now();
  // Steps at the pace of the last stride fill kLookEvery; the stride grows at
  // most twofold per look, so that a pace that slows down is soon noticed.
  const std::int64_t since = std::max<std::int64_t>((now - lastLook_).count(), 1);
  stride_ = std::clamp<std::int64_t>(stride_ * kLookEvery.count() / since, 1, 2 * stride_);
  countdown_ = stride_;
  lastLook_ = now;
  if (!report_ || now - lastReport_ < period_) return false;
  lastReport_ = now;
  try {
    report_(t);
  } catch (...) {
    reportFailure_ = std::current_exception();
    return true;
  }
  return false;
}

void StepWatch::RethrowReportFailure() const {
  if (reportFailure_) std::rethrow_exception(reportFailure_);
}

}  // namespace corvane
