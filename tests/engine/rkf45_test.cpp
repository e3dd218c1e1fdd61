// The RKF45 integrator on small systems whose behaviour is known exactly.

#include "engine/rkf45.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace corvane {
namespace {

// A system given by a function, recording the time of every evaluation.
class System : public DerivativeSystem {
 public:
  using Rate = std::function<void(double t, const double* y, double* yp)>;
  System(int n, Rate rate) : n_(n), rate_(std::move(rate)) {}
  int size() const override { return n_; }
  void EvalDerivatives(double t, const double* y, double* yp) const override {
    times.push_back(t);
    rate_(t, y, yp);
  }
  mutable std::vector<double> times;

 private:
  int n_;
  Rate rate_;
};

System Decay(double k) {
  return System(1, [k](double, const double* y, double* yp) { yp[0] = -k * y[0]; });
}
System Still() {
  return System(1, [](double, const double*, double* yp) { yp[0] = 0; });
}

RkfState Started(int n, double tout) {
  RkfState s;
  s.Start(n);
  s.Tout = tout;
  return s;
}

TEST(Rkf45, UnitRoundoffIsThatOfExtendedPrecision) {
  System f = Still();
  RkfState s = Started(1, 1);
  double y = 1;
  IntegrateTo(s, f, &y);
  // Halving 1e-10 until 1 + u rounds to 1 with a 64-bit significand.
  EXPECT_LT(s.URound, 5.43e-20f);
  EXPECT_GT(s.URound, 2.7e-20f);
  EXPECT_FLOAT_EQ(s.URound26, 26 * s.URound);
}

TEST(Rkf45, IntegratesExponentialDecayToItsTolerance) {
  System f = Decay(0.5);
  RkfState s = Started(1, 0);
  double y = 10;
  for (int i = 1; i <= 20; ++i) {
    s.Tout = 0.5 * i;
    IntegrateTo(s, f, &y);
    ASSERT_EQ(s.Iflag, 2);
    EXPECT_EQ(s.T, s.Tout);
    EXPECT_NEAR(y, 10 * std::exp(-0.5 * s.T), 1e-6 * 10);
  }
}

TEST(Rkf45, FirstCallAtItsTargetEvaluatesOnceAndTakesNoStep) {
  System f = Decay(1);
  RkfState s = Started(1, 0);
  double y = 3;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_EQ(f.times.size(), 1u);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(s.NFE, 1);
}

TEST(Rkf45, TinyRemainingIntervalIsBridgedByOneEulerExtrapolation) {
  System f = Decay(1);
  RkfState s = Started(1, 1);
  double y = 1;
  IntegrateTo(s, f, &y);
  ASSERT_EQ(s.Iflag, 2);
  const double before = y;
  const std::size_t evaluations = f.times.size();
  // With a double T every representable remainder exceeds 26 u |T|; a larger
  // roundoff makes the branch reachable.
  s.URound26 = 1e-3f;
  s.Tout = s.T + 1e-4;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_EQ(s.T, s.Tout);
  EXPECT_EQ(f.times.size(), evaluations + 1);
  EXPECT_DOUBLE_EQ(y, before - static_cast<float>(1e-4) * before);
}

TEST(Rkf45, WithoutAnyPositiveToleranceTheStartingStepIsTheSmallest) {
  System f = Still();
  RkfState s = Started(1, 2);
  s.AbsErr = 0;
  double y = 0;
  IntegrateTo(s, f, &y);
  // The pure relative test on a zero solution is impossible (status 5), after
  // the starting step was set.
  EXPECT_EQ(s.Iflag, 5);
  EXPECT_DOUBLE_EQ(s.H, s.URound26 * 2.0);
}

TEST(Rkf45, ZeroDerivativeStepsGrowFivefoldAndTheLastLandsOnTarget) {
  System f = Still();
  RkfState s = Started(1, 0);
  double y = 1;
  IntegrateTo(s, f, &y);  // T = Tout: only the starting evaluation
  s.H = 1e-5;
  s.INIT = 1;
  s.Iflag = 2;
  s.Tout = 1;
  f.times.clear();
  IntegrateTo(s, f, &y);
  ASSERT_EQ(s.Iflag, 2);
  EXPECT_EQ(s.T, 1);
  // One evaluation after each accepted step: every sixth.
  std::vector<double> accepted;
  for (std::size_t i = 5; i < f.times.size(); i += 6)
    accepted.push_back(f.times[i]);
  ASSERT_GE(accepted.size(), 4u);
  double previous = 0, step = 0;
  for (std::size_t i = 0; i + 2 < accepted.size(); ++i) {
    const double next = accepted[i] - previous;
    if (i > 0) {
      EXPECT_NEAR(next / step, 5, 1e-3) << "step " << i;
    }
    step = next;
    previous = accepted[i];
  }
  EXPECT_FLOAT_EQ(accepted.back(), 1);
}

TEST(Rkf45, RemainderBetweenOneAndTwoStepsIsHalved) {
  System f = Still();
  RkfState s = Started(1, 0);
  double y = 1;
  IntegrateTo(s, f, &y);
  s.INIT = 1;
  s.Iflag = 2;
  s.H = 0.6;
  s.Tout = 1;  // 0.6 < 1 < 1.2: two steps of 0.5
  f.times.clear();
  IntegrateTo(s, f, &y);
  ASSERT_EQ(f.times.size(), 12u);
  EXPECT_DOUBLE_EQ(f.times[5], 0.5);
  EXPECT_DOUBLE_EQ(f.times[11], 1);
}

TEST(Rkf45, OneStepModeTakesTheSameStepsOneCallAtATime) {
  System plain = Decay(0.5);
  RkfState whole = Started(1, 20);
  double yWhole = 10;
  IntegrateTo(whole, plain, &yWhole);
  ASSERT_EQ(whole.Iflag, 2);

  // A negative mode returns -2 after every step short of the target; the
  // caller passes that status back in to take the next step.
  System f = Decay(0.5);
  RkfState s = Started(1, 20);
  s.Iflag = -1;
  double y = 10;
  int calls = 0;
  double previous = s.T;
  do {
    IntegrateTo(s, f, &y);
    ++calls;
    ASSERT_GT(s.T, previous) << "call " << calls;
    previous = s.T;
    if (s.Iflag == -2) {
      EXPECT_LT(s.T, s.Tout);
    }
    ASSERT_LT(calls, 1000);
  } while (s.Iflag == -2);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_EQ(s.T, 20);
  EXPECT_GT(calls, 10);
  // One evaluation at the start, then six per accepted step.
  EXPECT_EQ(f.times.size(), 1u + 6u * static_cast<std::size_t>(calls));
  EXPECT_EQ(f.times, plain.times);
  EXPECT_EQ(y, yWhole);
}

TEST(Rkf45, RelativeToleranceBelowTheMinimumIsRaisedThenTheCallProceeds) {
  System f = Decay(1);
  RkfState s = Started(1, 1);
  s.RelErr = 1e-13;
  double y = 1;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 3);
  EXPECT_EQ(y, 1);
  EXPECT_FLOAT_EQ(s.RelErr, 2 * s.URound + 1e-11);
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-7);
}

TEST(Rkf45, HundredthCallThatOverstepsItsIntervalReturnsSevenWithoutIntegrating) {
  System f = Decay(0.1);
  RkfState s = Started(1, 0);
  double y = 1;
  int calls = 0;
  for (;;) {
    s.Tout = s.T + 1e-4;
    const double before = y;
    IntegrateTo(s, f, &y);
    ++calls;
    if (s.Iflag == 7) {
      EXPECT_EQ(y, before);
      EXPECT_EQ(s.KOP, 0);
      break;
    }
    ASSERT_EQ(s.Iflag, 2);
    ASSERT_LT(calls, 200);
  }
  // The first call counts too once its starting step is at least twice the interval.
  EXPECT_GE(calls, 100);
  EXPECT_LE(calls, 101);
  s.Iflag = -2;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
}

TEST(Rkf45, TooManyEvaluationsStopTheCallAndTheNextResetsTheCount) {
  System f = Decay(1);
  RkfState s = Started(1, 0.5);
  double y = 1;
  IntegrateTo(s, f, &y);
  s.Tout = 1;
  s.NFE = 50001;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 4);
  EXPECT_EQ(s.Kflag, 4);
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_LT(s.NFE, 100);
  EXPECT_NEAR(y, std::exp(-1.0), 1e-7);
}

TEST(Rkf45, ErraticDerivativeDrivesTheStepToTheMinimumAndStaysStopped) {
  // A derivative that jumps between huge values on every evaluation: no step
  // can meet the tolerance.
  int n = 0;
  System f(1, [&n](double, const double*, double* yp) { yp[0] = (++n % 2 ? 1e20 : -1e20); });
  RkfState s = Started(1, 2);
  s.T = 1;  // the smallest step is 26 u |T|
  double y = 1;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 6);
  EXPECT_EQ(s.Kflag, 6);
  EXPECT_EQ(y, 1);
  // Sticky: calling again with the same tolerances does nothing.
  const std::size_t evaluations = f.times.size();
  s.Iflag = 2;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(f.times.size(), evaluations);
}

TEST(Rkf45, AWatchChangesNoStepAndCanStopTheCallAfterAnyStep) {
  // Decay over 40 h takes hundreds of steps in one call.
  System plain = Decay(0.5);
  RkfState unwatched = Started(1, 40);
  double yPlain = 10;
  IntegrateTo(unwatched, plain, &yPlain);
  ASSERT_EQ(unwatched.Iflag, 2);

  // Watched and told the time at every look at the clock: the same steps to the bit.
  std::atomic<bool> stop{false};
  std::vector<double> told;
  StepWatch watch(
      stop, [&](double t) { told.push_back(t); }, StepWatch::Clock::duration(0));
  System f = Decay(0.5);
  RkfState s = Started(1, 40);
  s.watch = &watch;
  double y = 10;
  IntegrateTo(s, f, &y);
  EXPECT_EQ(s.Iflag, 2);
  EXPECT_EQ(y, yPlain);
  EXPECT_EQ(f.times, plain.times);
  ASSERT_FALSE(told.empty());
  EXPECT_GT(told.front(), 0);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

  // Asked to stop at the first report, right after the first step: status 9
  // where that step ended, with the solution there.
  StepWatch stopping(
      stop, [&](double) { stop = true; }, StepWatch::Clock::duration(0));
  System g = Decay(0.5);
  RkfState stopped = Started(1, 40);
  stopped.watch = &stopping;
  double z = 10;
  IntegrateTo(stopped, g, &z);
  EXPECT_EQ(stopped.Iflag, 9);
  EXPECT_EQ(stopped.T, told.front());
  EXPECT_NEAR(z, 10 * std::exp(-0.5 * stopped.T), 1e-6 * 10);
}

TEST(Rkf45, InvalidInputIsStatusEight) {
  System f = Decay(1);
  struct Case {
    int neqn;
    double relErr, absErr;
    int iflag;
  } cases[] = {{0, 1e-7, 1e-7, 1},
               {1, -1, 1e-7, 1},
               {1, 1e-7, -1, 1},
               {1, 1e-7, 1e-7, 0},
               {1, 1e-7, 1e-7, 9}};
  for (const Case& c : cases) {
    RkfState s = Started(1, 1);
    s.NEQN = c.neqn;
    s.RelErr = c.relErr;
    s.AbsErr = c.absErr;
    s.Iflag = c.iflag;
    double y = 1;
    IntegrateTo(s, f, &y);
    EXPECT_EQ(s.Iflag, 8);
    EXPECT_TRUE(f.times.empty());
  }
}

}  // namespace
}  // namespace corvane
