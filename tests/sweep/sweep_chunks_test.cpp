/*
 * Tests the split of a sweep's variants into numbered chunks for array tasks: VariantsOfChunk and
 * ChunkOfVariant must agree, ChunksOfPlan picks the chunk count, and ArrayRange writes the task
 * list.
 */
#include "sweep/sweep_chunks.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Every variant is in exactly one chunk, the one ChunkOfVariant names; chunks
// follow each other and differ in size by one at most.
TEST(SweepChunks, ChunksCutTheVariantsIntoConsecutiveRunsOfNearlyEqualSize) {
  for (int variants : {1, 2, 3, 7, 200, 2000, 100000, 1000000})
    for (int chunks : {1, 2, 3, 10, 999, 1000}) {
      // With more chunks than variants, some chunk would have to be empty.
      if (chunks > variants) continue;
      int next = 1, smallest = variants, largest = 0;
      for (int chunk = 1; chunk <= chunks; ++chunk) {
        const VariantRange range = VariantsOfChunk(chunk, chunks, variants);
        ASSERT_EQ(range.first, next) << variants << " in " << chunks;
        smallest = std::min(smallest, range.count());
        largest = std::max(largest, range.count());
        for (int variant : {range.first, range.last})
          ASSERT_EQ(ChunkOfVariant(variant, chunks, variants), chunk)
              << variant << " of " << variants << " in " << chunks;
        next = range.last + 1;
      }
      EXPECT_EQ(next, variants + 1);
      EXPECT_LE(largest - smallest, 1);
    }
}

TEST(SweepChunks, APlanHasATaskPer200VariantsWithinSlurmsDefaultArraySize) {
  struct Case {
    int variants, tasks, chunks;
  };
  // With 0 tasks the count is variants per 200 rounded up, capped at 1000 (201 gives 2, 1000000
  // gives 1000); a given count is never above the variants (3 with 10 gives 3).
  for (const Case c :
       {Case{1, 0, 1}, Case{200, 0, 1}, Case{201, 0, 2}, Case{2000, 0, 10}, Case{200000, 0, 1000},
        Case{1000000, 0, 1000}, Case{2000, 40, 40}, Case{3, 10, 3}})
    EXPECT_EQ(ChunksOfPlan(c.variants, c.tasks), c.chunks) << c.variants << ", " << c.tasks;
}

TEST(SweepChunks, TheArrayRangeJoinsRunsAndLimitsTheTasksRunningAtOnce) {
  EXPECT_EQ(ArrayRange({1}), "1%1");
  // Runs collapse to a-b and the number after % limits the tasks at once: 8 here, 50 for a
  // thousand.
  EXPECT_EQ(ArrayRange({1, 2, 3, 7, 9, 10, 11, 12}), "1-3,7,9-12%8");
  std::vector<int> thousand;
  for (int task = 1; task <= 1000; ++task)
    thousand.push_back(task);
  EXPECT_EQ(ArrayRange(thousand), "1-1000%50");
}

}  // namespace
}  // namespace corvane
