#pragma once

// A row receiver that runs out of memory at one row, as a run in a machine
// short of memory would: for tests of how callers survive an exception.

#include <atomic>
#include <new>

#include "output/output_row.h"

namespace corvane {

class FailingReceiver : public RowReceiver {
 public:
  // Throws std::bad_alloc on receiving row `failAt`, counted from 0 over
  // every row it is given (from any thread).
  explicit FailingReceiver(int failAt) : failAt_(failAt) {}
  void Receive(const OutputRow&) override {
    if (rows_++ == failAt_) throw std::bad_alloc();
  }

 private:
  int failAt_;
  std::atomic<int> rows_{0};
};

}  // namespace corvane
