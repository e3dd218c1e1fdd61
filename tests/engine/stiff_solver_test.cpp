// The stiff solver behind the integrator seam: the switch times it takes from
// the compiled model, stopping exactly at them, the output rows of the run
// loop and its failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/bdf_integrator.h"
#include "engine/make_integrator.h"
#include "engine/model_derivatives.h"
#include "engine/run_loop.h"
#include "engine/switch_times.h"
#include "engine/test_models.h"
#include "engine/test_systems.h"

namespace corvane {
namespace {

using test::Recorded;
using test::Row;

Recorded RunWith(Integrator& integrator, int Np, double dt, y_type& y) {
  Recorded r;
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& now) { r.rows.push_back({t, now}); };
  std::atomic<bool> stop{false};
  r.result = RunOutputIntervals(integrator, Np, dt, y, callbacks, stop);
  return r;
}

Recorded RunModelWith(Solver solver, CompiledModel& c) {
  Recorded r;
  RunCallbacks callbacks;
  callbacks.writeRows = [&](double t, const y_type& y) { r.rows.push_back({t, y}); };
  std::atomic<bool> stop{false};
  r.result = RunSimulation(c.model, c.y, {solver}, callbacks, stop);
  return r;
}

TEST(SwitchTimes, EveryJumpOfTheRightHandSideIsCollected) {
  CompiledModel c = test::Room(50, 1, 0, 100, 10);
  c.model.Ach_mode = 1;
  c.model.N_Table.nCount = 1;
  c.model.N_Table.t1[0] = 8;
  c.model.N_Table.t2[0] = 16;
  c.model.N_Table.Nt[0] = 3;
  test::AddSingleLayer(c, {.t_stop = 30});
  test::AddSingleLayer(c, {.name = "Never removed"});
  test::AddDoubleLayer(c, {.name = "Sealant"}, {.name = "Board"}, true).L_top.t_stop = 40;
  test::AddDoubleLayer(c, {.name = "Varnish"}, {.name = "Door"});  // no encapsulant: no switch
  test::AddSource(c, 2, 50, 35);
  test::AddSource(c, 3, 1, 36);
  test::AddSource(c, 4, 1, 0.1);  // decays smoothly: no switch
  test::AddAirborne1(c, 2.5, 1e9, 1, 2.5);
  test::AddAirborne2(c, 'L', 1, 1e9, 1, 0.1, 1, 3.5);
  test::AddAirborne3(c, 1, 0.5, 1e9, 1, 4.5);
  test::AddAirborne1(c, 2.5, 1e9);  // a steady source: no switch

  std::vector<double> times = SwitchTimes(c.model);
  std::erase_if(times, [](double t) { return t <= 0; });
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times, (std::vector<double>{2.5, 3.5, 4.5, 8, 16, 30, 35, 36, 40}));
  // A constant ventilation rate has no periods, whatever the table holds.
  c.model.Ach_mode = 0;
  times = SwitchTimes(c.model);
  EXPECT_EQ(std::count(times.begin(), times.end(), 8.0), 0);
}

// y' = 0 before the switch and 1 from it on; y(t) = max(0, t - switch). A
// solver that steps across the switch blurs the corner; one that stops there
// meets it to rounding.
class Ramp : public DerivativeSystem {
 public:
  explicit Ramp(double at) : at_(at) {}
  int size() const override { return 1; }
  void EvalDerivatives(double t, const double*, double* yp) const override {
    yp[0] = t >= at_ ? 1 : 0;
  }
  std::vector<double> SwitchTimes() const override { return {at_}; }

 private:
  double at_;
};

TEST(StiffSolver, StopsExactlyAtASwitchBetweenOrOnOutputTimes) {
  // Between two output times, and exactly on one: there the row shows the state
  // at the switch and the jump acts from then on, as with RKF45.
  for (double at : {2.37, 2.0}) {
    SCOPED_TRACE(at);
    const Ramp f(at);
    BdfIntegrator bdf(f, {1e-8, {1e-8}, 5});
    y_type y{0};
    const Recorded r = RunWith(bdf, 5, 1, y);
    ASSERT_EQ(r.result.end, RunEnd::kCompleted) << r.result.failure;
    for (const Row& row : r.rows)
      EXPECT_NEAR(row.y[0], std::max(0.0, row.t - at), 1e-12) << "at " << row.t;

    y_type z{0};
    auto rkf45 = MakeIntegrator({Solver::kRkf45}, f, {}, z);
    const Recorded reference = RunWith(*rkf45, 5, 1, z);
    for (std::size_t k = 0; k < r.rows.size(); ++k)
      EXPECT_NEAR(r.rows[k].y[0], reference.rows[k].y[0], 1e-5) << "at " << r.rows[k].t;
  }
}

TEST(StiffSolver, StiffExchangeThatStartsLateReachesBalanceAtOnce) {
  // The state just after the switch shows it: 0.0004 h after the exchange
  // starts (about three time constants) it has nearly closed the gap.
  const double start = 240.0004;
  const test::ExchangeFrom f(start);
  BdfIntegrator bdf(f, {1e-8, {1e-1, 1e-1}, 244.8});
  y_type y{0, 1e9};
  bdf.Start(0, y.data());
  ASSERT_EQ(bdf.Advance(240.0, y.data()), AdvanceEnd::kReached);
  EXPECT_EQ(y[0], 0);  // nothing moved before the switch
  ASSERT_EQ(bdf.Advance(0.0008, y.data()), AdvanceEnd::kReached);
  const double gap = 1e9 * std::exp(-2 * 7200 * 0.0004);
  EXPECT_NEAR(y[1] - y[0], gap, 1e-4 * 1e9);
  ASSERT_EQ(bdf.Advance(4.8, y.data()), AdvanceEnd::kReached);
  EXPECT_NEAR(y[0], 5e8, 5e8 * 1e-7);
  EXPECT_NEAR(y[0] + y[1], 1e9, 1e9 * 1e-9);
  EXPECT_LT(bdf.counters().steps, 500);
}

TEST(StiffSolver, ReleasesAndEncapsulationBetweenOutputTimesAgreeWithRkf45) {
  // Pulses at 2.5, 3.5 and 4.5 h, removal at 30 h and encapsulation at 40 h,
  // between output times 3.6 h apart.
  CompiledModel rkf45 = test::EveryKind(43.2, 12);
  CompiledModel bdf = rkf45;
  const Recorded reference = RunModelWith(Solver::kRkf45, rkf45);
  const Recorded r = RunModelWith(Solver::kBdf, bdf);
  ASSERT_EQ(r.result.end, RunEnd::kCompleted) << r.result.failure;
  ASSERT_EQ(r.rows.size(), reference.rows.size());
  for (std::size_t k = 0; k < r.rows.size(); ++k) {
    EXPECT_NEAR(r.rows[k].t, reference.rows[k].t, 1e-9);
    const y_type& a = r.rows[k].y;
    const y_type& b = reference.rows[k].y;
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_NEAR(a[i], b[i], 1e-5 * std::fabs(b[i]) + 1e-9 * bdf.y[i] + 1e-12)
          << "variable " << i + 1 << " at " << r.rows[k].t;
  }
}

TEST(StiffSolver, NegativeValuesAreZeroInTheRowAndInTheNextStart) {
  CompiledModel c = test::Room(100, 0, 1, 20, 10);
  test::AddSink(c, 'X', 10, 0, 0, -1);  // an inert cell that would stay at -1
  const Recorded r = RunModelWith(Solver::kBdf, c);
  EXPECT_EQ(r.rows[0].y[1], -1);
  for (std::size_t k = 1; k < r.rows.size(); ++k)
    EXPECT_EQ(r.rows[k].y[1], 0);
}

TEST(StiffSolver, SolverFailureEndsTheRunWithItsReasonKeepingTheRows) {
  // An encapsulant with an absurd diffusion coefficient, applied at 2.5 h: its
  // rates are not finite from then on, and no step size helps.
  CompiledModel c = test::Room(50, 1, 1, 10, 10);
  test::AddDoubleLayer(c, {.name = "Sealant", .DD = 1e306}, {.name = "Board", .C0 = 1e7}, true)
      .L_top.t_stop = 2.5;
  const Recorded r = RunModelWith(Solver::kBdf, c);
  EXPECT_EQ(r.result.end, RunEnd::kNumericFailure);
  EXPECT_EQ(r.result.status.text(), kNumericDifficulties);
  EXPECT_FALSE(r.result.failure.empty());
  EXPECT_EQ(r.rows.size(), 3u);  // 0, 1 and 2 h stand
  EXPECT_EQ(r.result.points, 2);
}

}  // namespace
}  // namespace corvane
