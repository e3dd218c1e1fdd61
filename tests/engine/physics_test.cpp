// Runs against what physics says: analytic solutions, equilibria and the
// conservation of mass, with each of the two integrators.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/make_integrator.h"
#include "engine/model_derivatives.h"
#include "engine/particle_geometry.h"
#include "engine/rkf45.h"
#include "engine/run_loop.h"
#include "engine/test_models.h"
#include "engine/ventilation_sources.h"

namespace corvane {

// The solver a case runs with, by the name the command line gives it.
void PrintTo(Solver solver, std::ostream* os) {
  *os << (solver == Solver::kBdf ? "bdf" : "rkf45");
}

namespace {

class Physics : public testing::TestWithParam<Solver> {
 protected:
  std::vector<std::pair<double, y_type>> Rows(CompiledModel& c) {
    std::vector<std::pair<double, y_type>> rows;
    RunCallbacks callbacks;
    callbacks.writeRows = [&](double t, const y_type& y) { rows.emplace_back(t, y); };
    std::atomic<bool> stop{false};
    const RunResult r = RunSimulation(c.model, c.y, {GetParam()}, callbacks, stop);
    EXPECT_EQ(r.end, RunEnd::kCompleted) << r.failure;
    return rows;
  }
};

INSTANTIATE_TEST_SUITE_P(BothSolvers, Physics, testing::Values(Solver::kRkf45, Solver::kBdf),
                         [](const testing::TestParamInfo<Solver>& info) {
                           return info.param == Solver::kBdf ? "Bdf" : "Rkf45";
                         });

TEST_P(Physics, VentilationDecayFollowsTheExponential) {
  CompiledModel c = test::Room(100, 0.5, 10, 10, 10);
  for (const auto& [t, y] : Rows(c))
    EXPECT_NEAR(y[0], 10 * std::exp(-0.5 * t), 1e-6 * 10 * std::exp(-0.5 * t)) << "at " << t;
}

TEST_P(Physics, SourcesInAVentilatedRoomApproachTheirSteadyState) {
  // V0 = 50 m3, N0 = 1/h: C(t) = C_ss (1 - exp(-t)).
  struct Case {
    const char* what;
    int type;
    double p0, p1;
    double steady;
  } cases[] = {
      {"constant rate E/Q", 2, 200, 1e10, 200.0 / 50},
      {"ambient air p0 p1", 1, 8, 0.6, 8 * 0.6},
      {"constant concentration", 3, 3, 1e10, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CompiledModel c = test::Room(50, 1, 0, 10, 10);
    test::AddSource(c, k.type, k.p0, k.p1);
    for (const auto& [t, y] : Rows(c))
      EXPECT_NEAR(y[0], k.steady * (1 - std::exp(-t)), 1e-6 * k.steady) << "at " << t;
  }
}

TEST_P(Physics, LangmuirSinkReachesEquilibriumWithTheAirItTookFrom) {
  // A closed room: the sink fills until M = (ka/kd) C, and the mass that left
  // the air is on the sink.
  const double V0 = 50, S0 = 20, ka = 5, kd = 0.5, C0 = 10;
  CompiledModel c = test::Room(V0, 0, C0, 10, 10);
  test::AddSink(c, 'L', S0, ka, kd);
  const auto rows = Rows(c);
  const double C = rows.back().second[0];
  const double M = rows.back().second[1];
  const double expectedC = V0 * C0 / (V0 + S0 * ka / kd);
  EXPECT_NEAR(C, expectedC, 1e-6 * expectedC);
  EXPECT_NEAR(M, ka / kd * C, 1e-6 * M);
  for (const auto& [t, y] : rows)
    EXPECT_NEAR(V0 * y[0] + S0 * y[1], V0 * C0, 1e-6 * V0 * C0) << "at " << t;
}

TEST_P(Physics, LayerExposedOnNeitherFaceOnlyRedistributesItsMass) {
  CompiledModel c = test::Room(30, 0.5, 1, 10, 10);
  ss_type& layer = test::AddSingleLayer(
      c, {.A0 = 2, .L0 = 0.004, .DD = 1e-7, .top = false, .bottom = false, .C0 = 0});
  const ss_type record = layer;
  for (int k = 0; k < 5; ++k)
    c.y[record.eqx - 1 + k] = 1e6;  // the upper half loaded
  auto mass = [&](const y_type& y) {
    double sum = 0;
    for (int k = 0; k < 10; ++k)
      sum += y[record.eqx - 1 + k] * record.A0 * record.dLL[k];
    return sum;
  };
  const double initial = mass(c.y);
  const auto rows = Rows(c);
  for (const auto& [t, y] : rows)
    EXPECT_NEAR(mass(y), initial, 1e-7 * initial) << "at " << t;
  const y_type& end = rows.back().second;
  EXPECT_GT(end[record.eqx - 1 + 9], 1e3);    // it reached the bottom slice
  EXPECT_NEAR(end[0], std::exp(-5.0), 1e-6);  // and the air only ventilated
}

// The model's equations plus one more: the mass that ventilation carries out.
class WithVentedMass : public DerivativeSystem {
 public:
  explicit WithVentedMass(const model_t& model) : model_(model), rates_(model) {}
  int size() const override { return model_.dim + 1; }
  void EvalDerivatives(double t, const double* y, double* yp) const override {
    rates_.EvalDerivatives(t, y, yp);
    yp[model_.dim] = VentilationFlow(model_, t) * y[0];
  }
  std::vector<double> SwitchTimes() const override { return rates_.SwitchTimes(); }

 private:
  const model_t& model_;
  ModelDerivatives rates_;
};

// SVOC in the room (ug): air, layers, sinks, dust and airborne particles.
double MassInRoom(const model_t& m, const y_type& y) {
  double mass = m.V0 * y[0];
  auto layer = [&](const ss_type& L) {
    for (int k = 0; k < L.nLL; ++k)
      mass += y[L.eqx - 1 + k] * L.A0 * L.dLL[k];
  };
  for (const ss_type& L : m.SRC_KD)
    layer(L);
  for (const x2_type& p : m.SRC_KD2) {
    layer(p.L_top);
    layer(p.L_bottom);
  }
  for (const sink2_t& s : m.Sink_2)
    mass += s.S0 * y[s.eqx - 1];
  auto porous = [&](const auto& p, double particles) {
    for (int i = 0; i < p.nDL; ++i)
      mass += particles * y[p.eqx - 1 + i] *
              (p.diameter > 0.25 ? ShellVolume(p.rr[i + 1], p.rr[i]) : SphereVolume(p.r0));
  };
  for (const ball_t1& d : m.dust1)
    porous(d, d.nn0);
  for (const ball_t2& d : m.dust2)
    mass += d.nn0 * 12.566 * d.r0 * d.r0 * y[d.eqx - 1];
  for (const AirBall_t1& p : m.APM1)
    porous(p, p.C0_n * m.V0);
  for (const AirBall_t2& p : m.APM2)
    mass += p.C0_n * m.V0 * SphereArea(p.r0) * y[p.eqx - 1];
  for (const AirBall_t3& p : m.APM3)
    mass += p.C0_n * m.V0 * ShellVolume(p.r1, p.r0) * y[p.eqx - 1];
  return mass;
}

// A model with every kind of component: airborne particles at constant
// numbers (no SVOC leaves with them); the source emits 50 ug/h until 35 h;
// removal at 30 h, encapsulation at 40 h.
class MassBalance : public testing::Test {
 protected:
  MassBalance() : c_(test::EveryKind(45, 9, false)), f_(c_.model), y_(c_.y) {
    y_.push_back(0);
    initial_ = MassInRoom(c_.model, c_.y);
  }

  void ExpectBalanceAt(double t) {
    const double emitted = 50 * std::min(t, 35.0);
    const double balance = MassInRoom(c_.model, y_) + y_.back();
    EXPECT_NEAR(balance, initial_ + emitted, 1e-6 * initial_) << "at " << t;
  }
  // Ventilation carried out far more than the tolerance: leaving it out would show.
  void ExpectVentedMassToCount() { EXPECT_GT(y_.back(), 20 * 1e-6 * initial_); }

  CompiledModel c_;
  WithVentedMass f_;
  y_type y_;
  double initial_ = 0;
};

TEST_F(MassBalance, ConservedByRkf45) {
  ASSERT_GE(c_.model.dim, 90);
  RkfState s;
  s.Start(f_.size());
  for (double tout = 5; tout <= 45; tout += 5) {
    s.Tout = tout;
    do {
      IntegrateTo(s, f_, y_.data());
      if (s.Iflag == 7) s.Iflag = -2;
      ASSERT_TRUE(s.Iflag == 2 || s.Iflag == -2 || s.Iflag == 4 || s.Iflag == 7) << s.Iflag;
    } while (s.T < tout);
    ExpectBalanceAt(tout);
  }
  ExpectVentedMassToCount();
}

TEST_F(MassBalance, ConservedByTheStiffSolver) {
  const auto integrator = MakeIntegrator({Solver::kBdf}, f_, c_.model, y_);
  integrator->Start(0, y_.data());
  for (int k = 1; k <= 9; ++k) {
    ASSERT_EQ(integrator->Advance(5, y_.data()), AdvanceEnd::kReached) << integrator->failure();
    ExpectBalanceAt(integrator->time());
  }
  ExpectVentedMassToCount();
}

}  // namespace
}  // namespace corvane
