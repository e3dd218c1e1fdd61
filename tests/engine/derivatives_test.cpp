// The derivative of the compiled model: the prepared coefficients against the
// rate formulas evaluated literally, and the equilibria and switching rules
// of the components.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/model_derivatives.h"
#include "engine/particle_geometry.h"
#include "engine/test_models.h"
#include "engine/ventilation_sources.h"

namespace corvane {
namespace {

using test::AddSingleLayer;
using test::Room;

// The rate formulas written out literally, every coefficient computed where it
// is used, in the order the terms are added.
class LiteralRates {
 public:
  // Holds references to the model and the state, so both must outlive the object; yp_ starts at
  // zero in each of the m.dim cells.
  LiteralRates(const model_t& m, const std::vector<double>& y) : m_(m), y_(y), yp_(m.dim, 0.0) {}

  // Adds every term into yp_ in the engine's order. Ach_mode 0 uses the constant flow Q0;
  // otherwise the air change rate from N_Table at t is multiplied by V0.
  std::vector<double> Evaluate(double t) {
    const double V0 = m_.V0;
    const double Q = m_.Ach_mode == 0 ? m_.Q0 : VentilationRate(m_.N_Table, m_.N0, t) * V0;
    yp(1) = yp(1) - Q * y(1) / V0;
    // A layer with t_stop < 0 is never removed; otherwise it takes part up to and including
    // t_stop.
    for (const ss_type& layer : m_.SRC_KD)
      if (layer.t_stop < 0 || t <= layer.t_stop) Single(layer);
    // Plain pairs come first, then encapsulated ones. Before its encapsulation time (L_top.t_stop)
    // an encapsulated pair is its bottom layer alone, so the encapsulant's cells get no rate.
    for (const x2_type& pair : m_.SRC_KD2)
      if (!pair.L_top.is(kKindEncapsulant)) Double(pair);
    for (const x2_type& pair : m_.SRC_KD2)
      if (pair.L_top.is(kKindEncapsulant)) {
        if (t >= pair.L_top.t_stop)
          Double(pair);
        else
          Single(pair.L_bottom);
      }
    for (const src0_t& s : m_.SRC0)
      yp(1) = yp(1) + EmissionRate(s, m_.Q0, t) / V0;
    for (const sink2_t& s : m_.Sink_2) {
      // Sinks pass guarded = true, so non-positive concentrations count as zero under Freundlich
      // powers.
      const double R = Sorption(s.SinkType, s.ka, s.kd, s.na, s.nd, y(1), y(s.eqx), true);
      // The sink takes S0 * R from the air: S0 = 20, R = 1 and V0 = 50 give -0.4, as a test below
      // checks.
      yp(1) -= s.S0 * R / V0;
      yp(s.eqx) += R;
    }
    for (const ball_t1& d : m_.dust1) {
      // Dust above diameter 0.25 is split into shells with inner diffusion; smaller dust is one
      // uniform sphere.
      if (d.diameter > 0.25) Shells(d);
      const double F = Uptake(d);
      yp(d.eqx) += F / (d.diameter > 0.25 ? ShellVolume(d.rr[1], d.rr[0]) : SphereVolume(d.r0));
      // Only a positive particle count nn0 makes the uptake lower the air.
      if (d.nn0 > 0) yp(1) -= d.nn0 * F / V0;
    }
    for (const ball_t2& d : m_.dust2) {
      // Settled dust passes guarded = false: the powers take C and M as they are.
      const double R = Sorption(d.model_type, d.ka, d.kd, d.alpha, d.beta, y(1), y(d.eqx), false);
      yp(d.eqx) += R;
      if (d.nn0 > 0) yp(1) -= R * (d.nn0 * 12.566 * d.r0 * d.r0) / V0;
    }
    for (const AirBall_t1& p : m_.APM1) {
      const double N = ParticleNumber(p.origin, p.C0_n, p.k_depo, m_.N0, t, p.t_pulse);
      const bool shells = p.diameter > 0.25;
      if (shells) Shells(p);
      // Shells equalise even before the pulse. Uptake from the air starts only at t_pulse, and
      // shelled particles also stop taking up when N <= 0.
      if (t < p.t_pulse || (shells && N <= 0)) continue;
      const double F = Uptake(p);
      yp(p.eqx) += F / (shells ? ShellVolume(p.rr[1], p.rr[0]) : SphereVolume(p.r0));
      if (N > 0) yp(1) -= N * F;
    }
    for (const AirBall_t2& p : m_.APM2) {
      // APM2 and APM3 take no part at all before their pulse.
      if (t < p.t_pulse) continue;
      const double N = ParticleNumber(p.origin, p.C0_n, p.k_depo, m_.N0, t, p.t_pulse);
      const double R = Sorption(p.model_type, p.ka, p.kd, p.alpha, p.beta, y(1), y(p.eqx), true);
      yp(p.eqx) += R;
      if (N > 0) yp(1) -= R * (N * SphereArea(p.r0));
    }
    for (const AirBall_t3& p : m_.APM3) {
      if (t < p.t_pulse) continue;
      const double N = ParticleNumber(p.origin, p.C0_n, p.k_depo, m_.N0, t, p.t_pulse);
      const double h = SphereSurfaceCoef(p.DL, p.r0, p.r1, p.KL, p.kg);
      // APM3 takes up across the shell between r0 and r1 with partition KL, and the whole shell is
      // one cell.
      const double F = SphereArea(p.r0) * h * (y(1) - y(p.eqx) / p.KL);
      yp(p.eqx) += F / ShellVolume(p.r1, p.r0);
      if (N > 0) yp(1) -= N * F;
    }
    return yp_;
  }

 private:
  // One-based accessors matching the engine's numbering, where variable 1 is the room air.
  double y(int i) const { return y_[i - 1]; }
  double& yp(int i) { return yp_[i - 1]; }

  // 'L' is linear, ka C - kd M, and 'F' raises C and M to a and b; any other type sorbs nothing.
  static double Sorption(char type, double ka, double kd, double a, double b, double C, double M,
                         bool guarded) {
    if (type == 'L') return ka * C - kd * M;
    if (type != 'F') return 0;
    // The guard avoids raising a non-positive value to a fractional power, which gives NaN or
    // infinity.
    const double Ca = guarded && C <= 0 ? 0 : std::pow(C, a);
    const double Mb = guarded && M <= 0 ? 0 : std::pow(M, b);
    return ka * Ca - kd * Mb;
  }

  // Flux between neighbouring slices is taken over the mean of their thicknesses. Each slice
  // changes by F over its own volume A0 * dLL, so mass leaves one slice as it enters the next.
  void Inner(const ss_type& L) {
    for (int k = 0; k + 1 < L.nLL; ++k) {
      const double F =
          L.A0 * L.DD / ((L.dLL[k] + L.dLL[k + 1]) / 2) * (y(L.eqx + k + 1) - y(L.eqx + k));
      yp(L.eqx + k) += F / (L.A0 * L.dLL[k]);
      yp(L.eqx + k + 1) -= F / (L.A0 * L.dLL[k + 1]);
    }
  }
  void Face(const ss_type& L, int j) {
    // Film resistance 1/kg in series with half a slice of diffusion, dLL / (2 DD KK); for example,
    // kg = 1 and a second term of 1 give h = 0.5.
    const double h = 1 / (1 / L.kg + L.dLL[j] / (2 * L.DD * L.KK));
    // Positive F means mass moves from the layer into the air.
    const double F = L.A0 * h * (y(L.eqx + j) / L.KK - y(1));
    yp(1) += F / m_.V0;
    yp(L.eqx + j) -= F / (L.A0 * L.dLL[j]);
  }
  void Single(const ss_type& L) {
    Inner(L);
    if (L.Attr.top_exposed) Face(L, 0);
    if (L.Attr.bottom_exposed) Face(L, L.nLL - 1);
  }
  void Double(const x2_type& p) {
    const ss_type& t = p.L_top;
    const ss_type& b = p.L_bottom;
    Inner(t);
    Inner(b);
    const int last = t.nLL - 1;
    const double gt = t.DD / (t.dLL[last] / 2);
    const double gb = b.DD / (b.dLL[0] / 2);
    // Two half-slice conductances in series across the interface, with the partition ratio t.KK /
    // b.KK.
    const double hi = 1 / (1 / gt + (t.KK / b.KK) / gb);
    // F is zero when the two slices match the ratio: 1e5 under KK 1e6 against 2e5 under KK 2e6
    // gives 1e5 * 2 - 2e5 = 0.
    const double F = t.A0 * hi * (y(b.eqx) * t.KK / b.KK - y(t.eqx + last));
    yp(t.eqx + last) += F / (t.A0 * t.dLL[last]);
    yp(b.eqx) -= F / (b.A0 * b.dLL[0]);
    // Only the top layer's upper face and the bottom layer's lower face can meet the air.
    if (t.Attr.top_exposed) Face(t, 0);
    if (b.Attr.bottom_exposed) Face(b, b.nLL - 1);
  }
  template <typename P>
  void Shells(const P& p) {
    for (int i = 0; i + 1 < p.nDL; ++i) {
      // rr runs outward to inward: shell i lies between rr[i] and rr[i+1], and flux crosses the
      // sphere of radius rr[i+1].
      const double F = SphereArea(p.rr[i + 1]) * p.DD /
                       CenterDistance(p.rr[i], p.rr[i + 1], p.rr[i + 2]) *
                       (y(p.eqx + i + 1) - y(p.eqx + i));
      yp(p.eqx + i) += F / ShellVolume(p.rr[i + 1], p.rr[i]);
      yp(p.eqx + i + 1) -= F / ShellVolume(p.rr[i + 2], p.rr[i + 1]);
    }
  }
  template <typename P>
  double Uptake(const P& p) {
    const double h = SphereSurfaceCoef(p.DD, p.rr[0], p.rr[1], p.KK, p.kg);
    // Uptake from the air goes into the outer shell through the surface at rr[0].
    return SphereArea(p.rr[0]) * h * (y(1) - y(p.eqx) / p.KK);
  }

  const model_t& m_;
  const std::vector<double>& y_;
  std::vector<double> yp_;
};

std::vector<double> Derivative(const CompiledModel& c, double t, const std::vector<double>& y) {
  // A cell that EvalDerivatives failed to write would keep 1234.5 and fail the comparison.
  std::vector<double> yp(c.model.dim, 1234.5);  // every cell must be overwritten
  ModelDerivatives(c.model).EvalDerivatives(t, y.data(), yp.data());
  return yp;
}

// A state away from equilibrium: every cell a different positive value.
std::vector<double> Scrambled(const CompiledModel& c) {
  std::vector<double> y = c.y;
  for (int i = 0; i < c.model.dim; ++i)
    y[i] = (y[i] + 1) * (1 + 0.37 * std::sin(3.1 * i));
  return y;
}

TEST(ModelDerivatives, PreparedCoefficientsAgreeWithTheLiteralFormulas) {
  CompiledModel c = test::EveryKind();
  // Ventilation switches to the table: an air change rate of 2 between 20 h and 30 h.
  c.model.Ach_mode = 1;
  c.model.N_Table.nCount = 1;
  c.model.N_Table.t1[0] = 20;
  c.model.N_Table.t2[0] = 30;
  c.model.N_Table.Nt[0] = 2;
  test::AddSource(c, 4, 100, 0.1);
  test::AddSource(c, 5, 10, 0.5);
  const std::vector<double> y = Scrambled(c);
  // Before and after pulses, encapsulation, removal and source shut-off.
  for (double t : {0.0, 3.0, 7.0, 12.5, 25.0, 45.0, 61.0, 90.0}) {
    SCOPED_TRACE(t);
    const std::vector<double> expected = LiteralRates(c.model, y).Evaluate(t);
    const std::vector<double> actual = Derivative(c, t, y);
    for (int i = 0; i < c.model.dim; ++i) {
      // Agreement to rounding, relative to the largest term that meets in the cell.
      const double scale = std::max(std::fabs(expected[i]), 1e-300);
      // Relative to the cell's own rate, plus a small share of the air rate for cells whose terms
      // cancel.
      EXPECT_NEAR(actual[i], expected[i], 1e-10 * scale + 1e-12 * std::fabs(expected[0]))
          << "variable " << i + 1;
    }
  }
}

TEST(ModelDerivatives, EveryComponentIsAtRestInEquilibriumWithTheAir) {
  // No ventilation, air at 2 ug/m3, every component at its equilibrium value.
  CompiledModel c = Room(30, 0, 2);
  const double Ca = 2;
  // A layer at C0 = KK * Ca has y / KK equal to the air's, so its faces carry no flux.
  AddSingleLayer(c, {.KK = 1e6, .top = true, .bottom = true, .C0 = 1e6 * Ca});
  test::AddDoubleLayer(c, {.KK = 2e6, .C0 = 2e6 * Ca}, {.KK = 1e6, .bottom = true, .C0 = 1e6 * Ca});
  // Sink at equilibrium: 0.5 * 2 - 0.05 * (10 * 2) = 0.
  test::AddSink(c, 'L', 10, 0.5, 0.05, 10 * Ca);
  const double KK = 1e9;
  test::AddDust1(c, 10, 1e9, Ca * KK / (1.5 * 1e6), KK);
  test::AddDust1(c, 0.2, 1e9, Ca * KK / (1.5 * 1e6), KK);
  test::AddAirborne1(c, 2, 1e6);
  // eqx is one-based while c.y is zero-based, hence i - 1.
  for (int i = c.model.APM1[0].eqx; i < c.model.APM1[0].eqx + c.model.APM1[0].nDL; ++i)
    c.y[i - 1] = Ca * c.model.APM1[0].KK;
  test::AddAirborne3(c, 2, 1, 1e6);
  c.y.back() = Ca * c.model.APM3[0].KL;
  for (double yp : Derivative(c, 1, c.y))
    EXPECT_NEAR(yp, 0, 1e-9);
}

TEST(ModelDerivatives, EmptyUnventilatedRoomKeepsItsAir) {
  CompiledModel c = Room(50, 0, 7);
  EXPECT_EQ(Derivative(c, 3, c.y)[0], 0);
}

TEST(ModelDerivatives, RemovedLayerTakesNoPartAfterItsRemovalTime) {
  CompiledModel c = Room(50, 0, 0);
  AddSingleLayer(c, {.t_stop = 5, .C0 = 1e6});
  c.y[5] = 3e6;  // an inner gradient as well
  auto rates = [&](double t) { return Derivative(c, t, c.y); };
  // At t = t_stop the layer still acts; just after it, every rate is exactly zero.
  EXPECT_GT(rates(5)[0], 0);
  EXPECT_NE(rates(5)[5], 0);
  for (double yp : rates(5.000001))
    EXPECT_EQ(yp, 0);
  // t_stop = -1 means the layer is never removed.
  c.model.SRC_KD[0].t_stop = -1;
  EXPECT_GT(rates(1e6)[0], 0);
}

TEST(ModelDerivatives, EncapsulatedPairIsItsBottomLayerAloneUntilTheEncapsulationTime) {
  const test::LayerParameters top{.name = "Sealant", .L0 = 0.0005, .C0 = 0};
  const test::LayerParameters bottom{.name = "Board", .L0 = 0.01, .top = true, .C0 = 1e6};
  CompiledModel pair = Room(50, 0, 0.5);
  // The encapsulant's t_stop serves as the encapsulation time, here 100 h.
  test::AddDoubleLayer(pair, top, bottom, true).L_top.t_stop = 100;
  // Cells 1 to 10 (zero-based) are the encapsulant slices.
  pair.y[3] = 5e5;  // something for the frozen encapsulant to spread

  // The bottom layer alone, as a single layer in the same cells.
  CompiledModel alone = pair;
  // The bottom layer keeps its eqx, so both models use the same cells.
  alone.model.SRC_KD2.clear();
  alone.model.SRC_KD.push_back(pair.model.SRC_KD2[0].L_bottom);

  const auto before = Derivative(pair, 99.9, pair.y);
  EXPECT_EQ(before, Derivative(alone, 99.9, alone.y));
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(before[i], 0) << "encapsulant slice " << i - 1;

  // At exactly 100 h the pair acts whole, because the test is t >= t_stop.
  const auto after = Derivative(pair, 100, pair.y);
  EXPECT_NE(after[3], 0);  // the encapsulant now diffuses
}

TEST(ModelDerivatives, InterfaceIsInEquilibriumWhenTheSlicesMatchThePartitionRatio) {
  CompiledModel c = Room(50, 0, 0);
  test::AddDoubleLayer(c, {.KK = 2e6, .top = false, .C0 = 2e5}, {.KK = 1e6, .C0 = 1e5});
  for (double yp : Derivative(c, 0, c.y))
    EXPECT_NEAR(yp, 0, 1e-12);
}

TEST(ModelDerivatives, SurfaceSinkMovesMassFromAirToSurface) {
  // S0 = 20 m2, V0 = 50 m3 and R = 1 ug/m2/h: the air loses 0.4 ug/m3/h.
  CompiledModel c = Room(50, 0, 2);
  test::AddSink(c, 'L', 20, 0.5, 0);
  const auto yp = Derivative(c, 0, c.y);
  // The air loses 20 * 1 / 50 = 0.4, and the sink gains R = 0.5 * 2 - 0 * M = 1.
  EXPECT_DOUBLE_EQ(yp[0], -0.4);
  EXPECT_DOUBLE_EQ(yp[1], 1);

  CompiledModel inert = Room(50, 0, 2);
  test::AddSink(inert, 'X', 20, 0.5, 0.05, 3);
  // An unknown sorption type 'X' moves nothing in either direction.
  EXPECT_EQ(Derivative(inert, 0, inert.y), std::vector<double>({0, 0}));
}

TEST(ModelDerivatives, PulsedParticlesExchangeNothingBeforeTheirRelease) {
  CompiledModel c = Room(50, 0, 2);
  test::AddAirborne1(c, 10, 1e6, 1, 24);
  test::AddAirborne2(c, 'L', 2, 1e6, 1, 0.1, 1, 24);
  test::AddAirborne3(c, 2, 1, 1e6, 1, 24);
  // Before the 24 h pulse the APM1 shells still exchange (cell 1 loses, cell 2 gains), while the
  // air and the APM2 and APM3 cells stay unchanged.
  c.y[1] = 1e9;  // outer shell loaded: the shells still equalise
  const auto before = Derivative(c, 23.9, c.y);
  EXPECT_EQ(before[0], 0);
  EXPECT_LT(before[1], 0);
  EXPECT_GT(before[2], 0);
  EXPECT_EQ(before[6], 0);
  EXPECT_EQ(before[7], 0);
  const auto after = Derivative(c, 24, c.y);
  EXPECT_NE(after[0], 0);
  EXPECT_GT(after[6], 0);
  EXPECT_GT(after[7], 0);
}

TEST(ModelDerivatives, DustWithoutParticlesTakesUpWithoutLoweringTheAir) {
  CompiledModel c = Room(50, 0, 2);
  // With a particle count of 0 the air term is skipped, though the dust still takes up.
  test::AddDust1(c, 10, 0);
  test::AddDust2(c, 'L', 10, 0, 1, 0.1);
  const auto yp = Derivative(c, 0, c.y);
  EXPECT_EQ(yp[0], 0);
  EXPECT_GT(yp[1], 0);
  EXPECT_GT(yp.back(), 0);
}

}  // namespace
}  // namespace corvane
