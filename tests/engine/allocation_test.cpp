// The run loop allocates nothing once it has set up: every allocation of the
// engine test program is counted, and none may happen between the first and
// the last output point of a run, progress reports inside the intervals included.

#include <gtest/gtest.h>

#include <utility>

#include "engine/run_loop.h"
#include "engine/test_models.h"
#include "support/allocation_counter.h"

namespace corvane {
namespace {

TEST(RunLoopAllocations, NoneAfterSetUp) {
  // RKF45 over 2 h; the stiff solver over 100 h, through every switch of the
  // model and the restarts there (its solver library allocates with malloc,
  // which is not counted; the derivative and the adapter are).
  for (const auto& [solver, hours] : {std::pair{Solver::kRkf45, 2.0}, {Solver::kBdf, 100.0}}) {
    SCOPED_TRACE(hours);
    CompiledModel c = test::EveryKind(hours, 10);
    long atFirstPoint = -1, atLastPoint = -1;
    RunCallbacks callbacks;
    // Reported also inside the intervals, from within the integrator, as often as it looks.
    callbacks.reportPeriod = StepWatch::Clock::duration(0);
    callbacks.progress = [&](const RunProgress& p) {
      const long now = test::allocations.load();
      if (p.point == 1 && atFirstPoint < 0) atFirstPoint = now;
      if (p.point == p.points) atLastPoint = now;
    };
    std::atomic<bool> stop{false};
    const long before = test::allocations.load();
    const RunResult r = RunSimulation(c.model, c.y, {solver}, callbacks, stop);
    ASSERT_EQ(r.end, RunEnd::kCompleted);
    EXPECT_GT(atFirstPoint, before);  // the set-up allocates, and is counted
    EXPECT_EQ(atLastPoint, atFirstPoint);
  }
}

}  // namespace
}  // namespace corvane
