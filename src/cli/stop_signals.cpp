#include "cli/stop_signals.h"

namespace corvane::cli {
namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) {
  stopRequested = true;
}

}  // namespace

StopSignals::StopSignals() {
  stopRequested = false;
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, &previousInterrupt_);
  sigaction(SIGTERM, &stop, &previousTerminate_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const std::atomic<bool>& StopSignals::requested() const {
  return stopRequested;
}

}  // namespace corvane::cli
