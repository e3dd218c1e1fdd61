#include "common/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace corvane {
namespace {

TEST(ParallelFor, EveryItemRunsOnceOnAnyNumberOfThreads) {
  for (int threads : {1, 3, 64}) {
    std::vector<std::atomic<int>> calls(100);
    ParallelFor(calls.size(), threads, [&](std::size_t item) { ++calls[item]; });
    for (const std::atomic<int>& count : calls)
      EXPECT_EQ(count, 1) << threads;
  }
  ParallelFor(0, 4, [](std::size_t) { FAIL() << "no item to run"; });
}

// An exception on a helper thread would end the program; it comes back to the
// caller instead, and the items not started are left alone.
TEST(ParallelFor, AnExceptionOnAnyThreadReachesTheCaller) {
  for (int threads : {1, 4}) {
    std::atomic<int> started{0};
    EXPECT_THROW(ParallelFor(1000, threads,
                             [&](std::size_t item) {
                               ++started;
                               if (item == 5) throw std::bad_alloc();
                             }),
                 std::bad_alloc)
        << threads;
    EXPECT_LT(started, 1000) << threads;
  }
}

}  // namespace
}  // namespace corvane
