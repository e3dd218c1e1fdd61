// The run loop: integration intervals, status reactions, rows at the output
// times, stop requests, clamping and numeric failures.

#include "engine/run_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "engine/bdf_integrator.h"
#include "engine/rkf45_integrator.h"
#include "engine/test_models.h"
#include "engine/test_systems.h"
#include "support/rkf45_runs.h"

namespace corvane {
namespace {

using test::Recorded;
using test::Row;

Recorded RunRecorded(CompiledModel& c, SpeedMode mode = SpeedMode::kNormal, int stopAfter = -1) {
  Recorded r;
  std::atomic<bool> stop{false};
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) { r.rows.push_back({t, y}); };
  callbacks.progress = [&](const RunProgress& p) {
    if (p.point == stopAfter) stop = true;
  };
  r.result = RunSimulation(c.model, c.y, mode, callbacks, stop);
  return r;
}

TEST(RunControl, LargestIntervalBySpeedAndTime) {
  EXPECT_DOUBLE_EQ(MaxSubStep(SpeedMode::kNormal, 4.999), 0.0002);
  EXPECT_DOUBLE_EQ(MaxSubStep(SpeedMode::kNormal, 5), 0.001);
  EXPECT_DOUBLE_EQ(MaxSubStep(SpeedMode::kSlow, 100), 2e-5);
  EXPECT_DOUBLE_EQ(MaxSubStep(SpeedMode::kVerySlow, 0), 1e-6);
}

TEST(RunControl, OutputIntervalsAreCutByTimeAndSpeed) {
  struct Case {
    double dt, t;
    std::int64_t count;
  } cases[] = {
      {1, 0, 25000},                     // before 5 h: 0.0002 h, five times as many before 10 h
      {1, 5, 5000},                      // 5 h to 10 h: 0.001 h, times five
      {1, 10, 1000},                     // afterwards: 0.001 h
      {0.0005, 0, 10},                   // 2.5 rounds to 2 (ties to even), times 5
      {0.0005, 7, 5},                    // shorter than the largest interval: 1, times 5
      {0.0005, 12, 1}, {0.0007, 0, 20},  // 3.5 rounds to 4
  };
  for (const Case& c : cases) {
    const SubIntervalPlan plan = SubIntervals(MaxSubStep(SpeedMode::kNormal, c.t), c.dt, c.t);
    EXPECT_EQ(plan.count, c.count) << "dt " << c.dt << " at " << c.t;
    EXPECT_DOUBLE_EQ(plan.length * static_cast<double>(plan.count), c.dt);
  }
  // A year's output interval at very slow speed needs more than 32 bits.
  EXPECT_EQ(SubIntervals(1e-6, 8760, 0).count, 43'800'000'000);
}

TEST(RunControl, StatusReactions) {
  RkfState s;
  s.Start(1);
  bool raised = false;
  for (int status : {5, 7}) {
    s.Iflag = status;
    ApplyStatusReaction(s, raised);
    EXPECT_EQ(s.Iflag, -2);
  }
  s.Iflag = 8;
  ApplyStatusReaction(s, raised);
  EXPECT_TRUE(raised);
  EXPECT_DOUBLE_EQ(s.AbsErr, 1e-6);
  EXPECT_DOUBLE_EQ(s.RelErr, 1e-6);
  s.Iflag = 2;
  ApplyStatusReaction(s, raised);
  EXPECT_FALSE(raised);
  EXPECT_DOUBLE_EQ(s.AbsErr, 1e-7);
  EXPECT_DOUBLE_EQ(s.RelErr, 1e-7);
}

TEST(RunControl, NumericalDifficultyFlagsSmallOrFastParticlesAndTinyVentilatedRooms) {
  EXPECT_FALSE(NumericalDifficulty(test::Room(30, 0.5, 0).model));
  CompiledModel tiny = test::Room(0.0005, 11, 0);
  EXPECT_TRUE(NumericalDifficulty(tiny.model));
  tiny.model.N0 = 10;
  EXPECT_FALSE(NumericalDifficulty(tiny.model));

  struct Case {
    const char* what;
    void (*add)(CompiledModel&);
    bool difficult;
  } cases[] = {
      {"PM I 0.5 um", [](CompiledModel& c) { test::AddAirborne1(c, 0.5, 1e6); }, true},
      {"PM I 2 um", [](CompiledModel& c) { test::AddAirborne1(c, 2, 1e6); }, false},
      {"PM I fast", [](CompiledModel& c) { test::AddAirborne1(c, 2, 1e6, 0, 0, 1e9, 6e-9); }, true},
      {"PM III 0.8 um", [](CompiledModel& c) { test::AddAirborne3(c, 0.8, 0.4, 1e6); }, true},
      {"PM III 2 um", [](CompiledModel& c) { test::AddAirborne3(c, 2, 1, 1e6); }, false},
      {"dust I 0.9 um", [](CompiledModel& c) { test::AddDust1(c, 0.9, 1e6); }, true},
      {"dust I 10 um", [](CompiledModel& c) { test::AddDust1(c, 10, 1e6); }, false},
      {"dust II 0.5 um", [](CompiledModel& c) { test::AddDust2(c, 'L', 0.5, 1e6, 1, 1); }, false},
  };
  for (const Case& c : cases) {
    CompiledModel model = test::Room(30, 0.5, 0);
    c.add(model);
    EXPECT_EQ(NumericalDifficulty(model.model), c.difficult) << c.what;
  }
}

TEST(RunSimulation, VentilationDecayFollowsTheExponentialAtEveryOutputTime) {
  // V0 = 100, N0 = 0.5 and 10 ug/m3 at the start: 10 exp(-0.5 t). Every
  // integration interval counts: skipping even one in a hundred would show.
  CompiledModel c = test::Room(100, 0.5, 10, 10, 10);
  const Recorded r = RunRecorded(c);
  EXPECT_EQ(r.result.end, RunEnd::kCompleted);
  ASSERT_EQ(r.rows.size(), 11u);
  for (const Row& row : r.rows)
    EXPECT_NEAR(row.y[0], 10 * std::exp(-0.5 * row.t), 1e-6 * 10 * std::exp(-0.5 * row.t))
        << "at " << row.t;
}

TEST(RunSimulation, RowsAtTimeZeroAndEachOutputTimeAsTheRunningSum) {
  CompiledModel c = test::Room(100, 0.5, 10, 100, 10);
  const Recorded r = RunRecorded(c);
  ASSERT_EQ(r.rows.size(), 11u);
  for (int k = 0; k <= 10; ++k)
    EXPECT_NEAR(r.rows[k].t, 10.0 * k, 1e-9);
  EXPECT_EQ(r.result.points, 10);
  EXPECT_NEAR(r.result.t, 100, 1e-9);
  EXPECT_EQ(c.y[0], r.rows.back().y[0]);  // the state is left at the end
}

TEST(RunSimulation, StopAfterTheThirdOfTenIntervalsLeavesRowsZeroToThree) {
  CompiledModel c = test::Room(100, 0.5, 10, 20, 10);
  const Recorded r = RunRecorded(c, SpeedMode::kNormal, 3);
  EXPECT_EQ(r.result.end, RunEnd::kStopped);
  EXPECT_TRUE(r.result.status.ok());
  ASSERT_EQ(r.rows.size(), 4u);
  EXPECT_NEAR(r.rows.back().t, 6, 1e-9);
  EXPECT_NEAR(c.y[0], 10 * std::exp(-3.0), 1e-5);
}

TEST(RunSimulation, NegativeValuesAreZeroInTheRowAndInTheNextStart) {
  CompiledModel c = test::Room(100, 0, 1, 20, 10);
  test::AddSink(c, 'X', 10, 0, 0, -1);  // an inert cell that would stay at -1
  const Recorded r = RunRecorded(c);
  EXPECT_EQ(r.rows[0].y[1], -1);  // time 0 shows the compiled state
  for (std::size_t k = 1; k < r.rows.size(); ++k)
    EXPECT_EQ(r.rows[k].y[1], 0);
}

TEST(RunSimulation, FloatingPointFaultsEndTheRunKeepingItsRows) {
  struct Case {
    const char* what;
    void (*build)(CompiledModel&);
  } cases[] = {
      // A fractional power of a negative air concentration: invalid operation.
      {"Freundlich dust",
       [](CompiledModel& c) {
         c.y[0] = -1;
         test::AddDust2(c, 'F', 20, 1e8, 1, 0.1, 1, 0.8, 1.1);
       }},
      // t^400 underflows to 0 just after the start: division by zero.
      {"power law", [](CompiledModel& c) { test::AddSource(c, 5, 1, 400); }},
  };
  for (const Case& k : cases) {
    CompiledModel c = test::Room(100, 0.5, 1, 20, 10);
    k.build(c);
    const Recorded r = RunRecorded(c);
    EXPECT_EQ(r.result.end, RunEnd::kNumericFailure) << k.what;
    EXPECT_EQ(r.result.status.text(), kNumericDifficulties);
    EXPECT_EQ(r.rows.size(), 1u);  // time 0 only
  }
}

// Equations that no step can satisfy from t = 1 on: the derivative jumps
// between huge values at every evaluation. With `creep` it does so from the
// start, where the smallest step is 0 and the integrator creeps on at tiny steps.
class Erratic : public DerivativeSystem {
 public:
  explicit Erratic(double from) : from_(from) {}
  int size() const override { return 1; }
  void EvalDerivatives(double t, const double*, double* yp) const override {
    yp[0] = t < from_ ? 0 : (++n_ % 2 ? 1e20 : -1e20);
  }

 private:
  double from_;
  mutable long n_ = 0;
};

TEST(RunSimulation, IntegratorThatCannotMeetItsAccuracyIsANumericFailure) {
  for (double from : {1.0, 0.0}) {
    SCOPED_TRACE(from);
    const Erratic f(from);
    y_type y{1};
    int rows = 0;
    RunCallbacks callbacks;
    callbacks.writeRows = [&](double, const y_type&) { ++rows; };
    std::atomic<bool> stop{false};
    const RunResult r = RunOutputIntervals(f, 10, 0.5, y, SpeedMode::kNormal, callbacks, stop);
    EXPECT_EQ(r.end, RunEnd::kNumericFailure);
    EXPECT_EQ(r.status.text(), kNumericDifficulties);
    EXPECT_EQ(rows, from == 1 ? 3 : 1);  // the rows up to 1 h stand
  }
}

// With RKF45, a derivative carried across the switch of test::ExchangeFrom
// from the other side of it stalls every later step.

TEST(RunSimulation, ModelThatSwitchesInTimeRunsOn) {
  // Late in a run, where a step is a small fraction of the time: at an
  // integration interval's end that is not an output time, at an output time
  // and inside an interval.
  for (double start : {240.0, 241.2, 240.0004}) {
    SCOPED_TRACE(start);
    const test::ExchangeFrom f(start);
    y_type y{0, 1e9};
    std::atomic<bool> stop{false};
    const RunResult r = RunOutputIntervals(f, 68, 3.6, y, SpeedMode::kNormal, {}, stop);
    EXPECT_EQ(r.end, RunEnd::kCompleted);
    EXPECT_NEAR(r.t, 244.8, 1e-9);
    EXPECT_NEAR(y[0] + y[1], 1e9, 1e9 * 1e-7);  // the exchange conserves the total
    EXPECT_NEAR(y[0], 5e8, 5e8 * 1e-6);         // and has long reached balance
  }
}

TEST(RunSimulation, ProgressReportsEveryOutputPointWithItsShareOfTheWork) {
  CompiledModel c = test::Room(100, 0.5, 10, 20, 10);
  std::vector<RunProgress> seen;
  std::atomic<bool> stop{false};
  RunCallbacks callbacks;
  callbacks.progress = [&](const RunProgress& p) { seen.push_back(p); };
  callbacks.reportPeriod = std::chrono::hours(1);  // none inside an interval
  RunSimulation(c.model, c.y, SpeedMode::kNormal, callbacks, stop);
  ASSERT_EQ(seen.size(), 10u);
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_GT(seen[i].fraction, seen[i - 1].fraction);
  // 2 h output intervals: 50000 integration intervals each before 5 h, 10000
  // afterwards; 180000 in all.
  EXPECT_DOUBLE_EQ(seen[0].fraction, 50000.0 / 180000);
  EXPECT_DOUBLE_EQ(seen.back().fraction, 1);
  EXPECT_EQ(seen.back().point, 10);
}

// Inside an output interval: reports at every look at the clock, the first
// right after the first step, with either solver.

struct Watching {
  const char* name;
  SolverChoice choice;
};
const Watching kRkf45Normal{"RKF45 normal", {Solver::kRkf45, SpeedMode::kNormal}};
const Watching kRkf45VerySlow{"RKF45 very slow", {Solver::kRkf45, SpeedMode::kVerySlow}};
const Watching kStiff{"stiff solver", {Solver::kBdf}};

RunCallbacks Watched(test::Recorded& r, std::function<void(const RunProgress&)> progress) {
  RunCallbacks callbacks;
  callbacks.writeRows = [&r](double t, const y_type& y) { r.rows.push_back({t, y}); };
  callbacks.progress = std::move(progress);
  callbacks.reportPeriod = StepWatch::Clock::duration(0);
  return callbacks;
}

TEST(RunStop, AStopInsideTheFirstIntervalDropsItAndHandsBackTheInitialState) {
  for (const Watching& w : {kRkf45Normal, kRkf45VerySlow, kStiff}) {
    SCOPED_TRACE(w.name);
    CompiledModel c = test::EveryKind(0.2, 2);  // output intervals of 0.1 h
    const y_type initial = c.y;
    std::atomic<bool> stop{false};
    Recorded r;
    double stoppedAt = -1;
    const RunCallbacks callbacks = Watched(r, [&](const RunProgress& p) {
      if (p.point > 0 || p.reached == 0) return;
      stoppedAt = p.reached;
      stop = true;
    });
    r.result = RunSimulation(c.model, c.y, w.choice, callbacks, stop);
    EXPECT_EQ(r.result.end, RunEnd::kStopped);
    EXPECT_TRUE(r.result.status.ok());
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 0.1);
    ASSERT_EQ(r.rows.size(), 1u);  // time 0 only
    EXPECT_EQ(r.result.points, 0);
    EXPECT_EQ(r.result.t, 0);
    EXPECT_EQ(r.result.reached, stoppedAt);
    EXPECT_EQ(c.y, initial);
  }
}

// A swing about (2, 2) that keeps every solver stepping, and stays positive,
// out of reach of the clamping at output times. Once armed it raises the stop
// flag, as another thread would, at its first evaluation past a given time,
// and counts the evaluations from then on.
class SwingThatStops final : public DerivativeSystem {
 public:
  explicit SwingThatStops(std::atomic<bool>& stop) : stop_(stop) {}
  int size() const override { return 2; }
  void EvalDerivatives(double t, const double* y, double* yp) const override {
    if (t > at_ && !stop_.exchange(true)) raisedAt_ = t;
    if (stop_) ++afterRaise_;
    yp[0] = 2 - y[1];
    yp[1] = y[0] - 2;
  }
  void RaiseAfter(double at) { at_ = at; }
  double raisedAt() const { return raisedAt_; }
  long afterRaise() const { return afterRaise_; }

 private:
  std::atomic<bool>& stop_;
  double at_ = std::numeric_limits<double>::infinity();
  mutable double raisedAt_ = -1;
  mutable long afterRaise_ = 0;
};

struct SwingIntegrator {
  const char* name;
  std::unique_ptr<Integrator> (*make)(const DerivativeSystem& f);
};
const SwingIntegrator kSwingIntegrators[] = {
    {"RKF45",
     [](const DerivativeSystem& f) -> std::unique_ptr<Integrator> {
       return std::make_unique<Rkf45Integrator>(f, SpeedMode::kNormal, 10, 10.0);
     }},
    {"stiff solver",
     [](const DerivativeSystem& f) -> std::unique_ptr<Integrator> {
       return std::make_unique<BdfIntegrator>(f, BdfSettings{1e-8, {1e-12, 1e-12}, 100});
     }},
};

TEST(RunStop, TheFlagIsSeenAfterTheStepUnderWayAndTheRunHandsBackTheLastRow) {
  // Output intervals of 10 h; the flag goes up at 25 h, inside the third.
  for (const SwingIntegrator& k : kSwingIntegrators) {
    SCOPED_TRACE(k.name);
    std::atomic<bool> stop{false};
    SwingThatStops f(stop);
    const std::unique_ptr<Integrator> integrator = k.make(f);
    f.RaiseAfter(25);  // after the stiff solver has probed its pattern
    Recorded r;
    RunCallbacks callbacks;
    callbacks.writeRows = [&r](double t, const y_type& y) { r.rows.push_back({t, y}); };
    y_type y{3, 2};  // (2 + cos t, 2 + sin t)
    r.result = RunOutputIntervals(*integrator, 10, 10, y, callbacks, stop);

    EXPECT_EQ(r.result.end, RunEnd::kStopped);
    EXPECT_TRUE(r.result.status.ok());
    // One step's work at most, retries included: the rest of the interval
    // would take hundreds of evaluations.
    EXPECT_LE(f.afterRaise(), 16);
    EXPECT_GE(r.result.reached, 25);
    EXPECT_LT(r.result.reached, f.raisedAt() + 1);
    // The rows and the state handed back end at the last output time, 20 h.
    EXPECT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.result.points, 2);
    EXPECT_EQ(r.result.t, r.rows.back().t);
    EXPECT_NEAR(r.result.t, 20, 1e-9);
    EXPECT_EQ(y, r.rows.back().y);
    EXPECT_NEAR(y[0], 2 + std::cos(20.0), 1e-5);
  }
}

TEST(RunStop, AFlagRaisedInTheStepThatReachesAnOutputTimeKeepsItsRow) {
  // Only the step that reaches 30 h, the third output time, evaluates past
  // the time just before it.
  for (const SwingIntegrator& k : kSwingIntegrators) {
    SCOPED_TRACE(k.name);
    std::atomic<bool> stop{false};
    SwingThatStops f(stop);
    const std::unique_ptr<Integrator> integrator = k.make(f);
    f.RaiseAfter(30 - 1e-6);
    Recorded r;
    RunCallbacks callbacks;
    callbacks.writeRows = [&r](double t, const y_type& y) { r.rows.push_back({t, y}); };
    y_type y{3, 2};
    r.result = RunOutputIntervals(*integrator, 10, 10, y, callbacks, stop);

    EXPECT_EQ(r.result.end, RunEnd::kStopped);
    EXPECT_EQ(r.result.points, 3);
    if (r.rows.size() != 4u) {
      ADD_FAILURE() << r.rows.size() << " rows";
      continue;
    }
    EXPECT_NEAR(r.result.t, 30, 1e-9);
    EXPECT_EQ(r.result.reached, r.result.t);
    EXPECT_EQ(y, r.rows.back().y);
    EXPECT_NEAR(y[0], 2 + std::cos(30.0), 1e-5);
  }
}

TEST(RunStop, ReportsInsideIntervalsTellTheTimeReachedInOrder) {
  for (const Watching& w : {kRkf45Normal, kStiff}) {
    SCOPED_TRACE(w.name);
    CompiledModel c = test::EveryKind(2, 4);  // output intervals of 0.5 h
    std::atomic<bool> stop{false};
    Recorded r;
    std::vector<RunProgress> seen;
    const RunCallbacks callbacks = Watched(r, [&](const RunProgress& p) { seen.push_back(p); });
    r.result = RunSimulation(c.model, c.y, w.choice, callbacks, stop);
    ASSERT_EQ(r.result.end, RunEnd::kCompleted);
    int inside = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const RunProgress& p = seen[i];
      EXPECT_EQ(p.t, r.rows[p.point].t);  // the last row's time
      EXPECT_GE(p.reached, p.t);
      if (p.reached > p.t) {
        ++inside;
        EXPECT_LE(p.reached, r.rows[p.point + 1].t);
      }
      if (i == 0) continue;
      EXPECT_GE(p.reached, seen[i - 1].reached);
      EXPECT_GE(p.fraction, seen[i - 1].fraction);
    }
    EXPECT_GT(inside, 0);
    EXPECT_DOUBLE_EQ(seen.back().fraction, 1);
  }
}

TEST(RunStop, AReportThatThrowsInsideAnIntervalPassesTheExceptionOn) {
  // Not taken for a failure of the derivative, which the integrators catch.
  for (const Watching& w : {kRkf45Normal, kStiff}) {
    SCOPED_TRACE(w.name);
    CompiledModel c = test::EveryKind(0.2, 2);
    std::atomic<bool> stop{false};
    Recorded r;
    const RunCallbacks callbacks = Watched(r, [](const RunProgress& p) {
      if (p.reached > p.t) throw std::bad_alloc();
    });
    EXPECT_THROW(RunSimulation(c.model, c.y, w.choice, callbacks, stop), std::bad_alloc);
    EXPECT_EQ(r.rows.size(), 1u);
  }
}

}  // namespace
}  // namespace corvane
