#include "common/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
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
// caller instead, and the items not started are left alone. The items after
// the failing one wait for its exception, so that the other threads cannot
// finish them all before it is thrown.
TEST(ParallelFor, AnExceptionOnAnyThreadReachesTheCaller) {
  constexpr int kItems = 100000;
  for (int threads : {1, 4}) {
    std::atomic<int> started{0};
    std::atomic<bool> thrown{false};
    EXPECT_THROW(ParallelFor(kItems, threads,
                             [&](std::size_t item) {
                               ++started;
                               if (item == 5) {
                                 thrown = true;
                                 throw std::bad_alloc();
                               }
                               while (item > 5 && !thrown)
                                 std::this_thread::yield();
                             }),
                 std::bad_alloc)
        << threads;
    EXPECT_LT(started, kItems) << threads;
  }
}

}  // namespace
}  // namespace corvane
