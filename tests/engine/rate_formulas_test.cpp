// The small formulas the rates are built from: ventilation periods, empirical
// emissions, sorption laws and particle geometry.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/particle_geometry.h"
#include "engine/sorption_rates.h"
#include "engine/ventilation_sources.h"

namespace corvane {
namespace {

TEST(RateFormulas, VentilationPeriodsStartInclusiveEndExclusiveFirstMatchWins) {
  NN_type table;
  table.nCount = 2;
  table.t1 = {0, 5};
  table.t2 = {10, 20};
  table.Nt = {2, 4};
  const struct {
    double t, rate;
  } cases[] = {{0, 2}, {7, 2}, {9.999, 2}, {10, 4}, {19.999, 4}, {20, 0.5}, {100, 0.5}};
  for (const auto& c : cases)
    EXPECT_EQ(VentilationRate(table, 0.5, c.t), c.rate) << "at " << c.t;
  table.nCount = 0;
  EXPECT_EQ(VentilationRate(table, 0.5, 7), 0.5);
}

TEST(RateFormulas, EmpiricalEmissionByType) {
  const double Q0 = 15;
  const struct {
    int type;
    double p0, p1, t, emission;
  } cases[] = {
      {1, 8, 0.5, 3, 8 * 0.5 * Q0},  // ambient air with the base flow
      {2, 100, 24, 23.9999, 100},    // constant rate until shut-off
      {2, 100, 24, 24, 0},
      {2, 100, 1e10, 1e6, 100},  // "n.a." never shuts off
      {3, 2, 24, 1, 2 * Q0},     // constant concentration
      {3, 2, 24, 24, 0},
      {4, 100, 0.1, 10, 100 * std::exp(-1.0)},  // first-order decay
      {5, 10, 0.5, 0, 0},                       // power law: nothing at t = 0
      {5, 10, 0.5, 4, 5},
      {6, 3, 2, 1, 0},  // pool evaporation emits nothing
  };
  for (const auto& c : cases) {
    const src0_t source{"s", c.type, {c.p0, c.p1, 1e10}};
    EXPECT_DOUBLE_EQ(EmissionRate(source, Q0, c.t), c.emission)
        << "type " << c.type << " at " << c.t;
  }
}

TEST(RateFormulas, SorptionLaws) {
  // Langmuir: equilibrium at M = (ka/kd) C, no saturation.
  EXPECT_DOUBLE_EQ(SorptionRate('L', 0.5, 0.05, 0, 0, 2, 20, true), 0);
  EXPECT_DOUBLE_EQ(SorptionRate('L', 0.5, 0.05, 0, 0, 2, 1e9, true), 1 - 0.05 * 1e9);
  // Freundlich with clean air only desorbs; with nothing on it, nothing happens.
  EXPECT_DOUBLE_EQ(SorptionRate('F', 1, 0.1, 0.8, 1.5, 0, 4, true), -0.1 * 8);
  EXPECT_EQ(SorptionRate('F', 1, 0.1, 0.8, 1.5, 0, 0, true), 0);
  // Guarded, a negative base counts as 0; unguarded it is an invalid power.
  EXPECT_DOUBLE_EQ(SorptionRate('F', 1, 0.1, 0.8, 1.5, -1, 4, true), -0.8);
  EXPECT_TRUE(std::isnan(SorptionRate('F', 1, 0.1, 0.8, 1.5, -1, 4, false)));
  EXPECT_EQ(SorptionRate('X', 1, 0.1, 0.8, 1.5, 3, 4, true), 0);
}

TEST(RateFormulas, MedianRadiusHalvesTheShellAndPulsesDecay) {
  const double a = 2e-6, b = 1e-6;
  const double m = MedianRadius(a, b);
  EXPECT_NEAR(ShellVolume(b, m), ShellVolume(m, a), 1e-12 * ShellVolume(b, a));
  // A whole sphere: its volume-median radius lies r0 (1 - 2^(-1/3)) below the surface.
  EXPECT_NEAR(SurfaceDistance(a, 0), a * (1 - std::pow(2.0, -1.0 / 3)), 1e-15 * a);
  EXPECT_EQ(ParticleNumber(0, 5e6, 0.2, 0.5, 100, 0), 5e6);
  EXPECT_EQ(ParticleNumber(1, 5e6, 0.2, 0.5, 23.9, 24), 0);
  EXPECT_EQ(ParticleNumber(1, 5e6, 0.2, 0.5, 24, 24), 5e6);
  EXPECT_DOUBLE_EQ(ParticleNumber(1, 5e6, 0.2, 0.5, 26, 24), 5e6 * std::exp(-0.7 * 2));
  EXPECT_EQ(ParticleNumber(2, 5e6, 0.2, 0.5, 26, 24), 0);
}

}  // namespace
}  // namespace corvane
