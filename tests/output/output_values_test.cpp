// Derived output quantities: each inverts the conversion that turned a
// content into the compiled initial state, or adds up what the classes hold.

#include "output/output_values.h"

#include <gtest/gtest.h>

#include "engine/particle_geometry.h"
#include "engine/test_models.h"

namespace corvane {
namespace {

TEST(OutputValues, ContentsRecoverTheInitialContentOfEveryParticleKind) {
  // 5 ug/g at density 1.5 starts every shell at 7.5e6 ug/m3.
  CompiledModel c = test::Room(30, 0.5, 0);
  const ball_t1 dust = test::AddDust1(c, 10, 1e6, 5);
  EXPECT_EQ(c.y[dust.eqx - 1], 7.5e6);
  EXPECT_NEAR(ParticleContent(dust, c.y), 5, 1e-4);  // 4.1888 vs the exact shell sum

  // Surface sorption: C x 4.1888 r rho 1e6 / 12.566 ug/m2 holds C ug/g.
  const ball_t2 sorbing = test::AddDust2(c, 'L', 4, 1e6, 1, 1);
  c.y[sorbing.eqx - 1] = 7 * 4.1888 * sorbing.r0 * sorbing.density * 1e6 / 12.566;
  EXPECT_NEAR(ParticleContent(sorbing, c.y), 7, 1e-9);

  // Film on a core: C (Vf rho_f + Vc rho_c) 1e6 / Vf ug/m3 of film holds C ug/g.
  const AirBall_t3 film = test::AddAirborne3(c, 2, 1, 1e6);
  const double Vc = 4.1888 * film.r1 * film.r1 * film.r1;
  const double Vf = 4.1888 * film.r0 * film.r0 * film.r0 - Vc;
  c.y[film.eqx - 1] = 3 * (Vf * film.d_liq * 1e6 + Vc * film.d_core * 1e6) / Vf;
  EXPECT_NEAR(ParticleContent(film, c.y), 3, 1e-9);

  // A film with no volume holds nothing, rather than dividing by zero.
  const AirBall_t3 bare = test::AddAirborne3(c, 2, 2, 1e6);
  EXPECT_EQ(ParticleContent(bare, c.y), 0);
}

TEST(OutputValues, LayerAverageWeighsSlicesByThickness) {
  CompiledModel c = test::Room(30, 0.5, 0);
  const ss_type layer = test::AddSingleLayer(c, {.L0 = 0.002, .C0 = 4e6});
  EXPECT_NEAR(LayerAverage(layer, c.y), 4e6, 1);
  c.y[layer.eqx - 1] = 4e9;  // the 1 micron top slice: 1/2000 of the thickness
  EXPECT_NEAR(LayerAverage(layer, c.y), 4e6 + (4e9 - 4e6) / 2000, 1);
}

TEST(OutputValues, DustAverageOfOneClassIsItsOwnContent) {
  CompiledModel c = test::Room(30, 0.5, 0);
  const ball_t2 dust = test::AddDust2(c, 'L', 4, 1e6, 1, 1, 2.5);
  EXPECT_DOUBLE_EQ(DustAverageContent(c.model, c.y), ParticleContent(dust, c.y));
  EXPECT_EQ(DustAverageContent(test::Room(30, 0.5, 0).model, c.y), 0);
}

TEST(OutputValues, AirborneTotalsFollowTheNumberOfParticles) {
  CompiledModel c = test::Room(30, 0.5, 0);
  AirBall_t1& constant = test::AddAirborne1(c, 2, 1e6);
  constant.density = 2;
  const AirBall_t1 steady = constant;
  const AirBall_t1 pulse = test::AddAirborne1(c, 2, 4e6, 1, 10);
  for (int i = 0; i < 2; ++i) {
    c.y[steady.eqx - 1 + i] = 6e6;  // 3 ug/g at density 2
    c.y[pulse.eqx - 1 + i] = 1e6;   // 1 ug/g at density 1
  }
  const double m1 = SphereVolume(steady.r0) * 1e6 * 2;
  const double m2 = SphereVolume(pulse.r0) * 1e6 * 1;
  // Before the pulse only the steady class is in the air.
  EXPECT_DOUBLE_EQ(TotalParticleNumber(c.model, 5), 1e6);
  EXPECT_NEAR(TotalParticleMass(c.model, 5), 1e6 * m1 * 1e6, 1e-9 * 1e6 * m1 * 1e6);
  EXPECT_NEAR(AirbornePhaseContent(c.model, c.y, 5), 3, 1e-3);
  // At the pulse both; the content is mass-weighted.
  EXPECT_DOUBLE_EQ(TotalParticleNumber(c.model, 10), 5e6);
  const double mixed = (3 * m1 * 1e6 + 1 * m2 * 4e6) / (m1 * 1e6 + m2 * 4e6);
  EXPECT_NEAR(AirbornePhaseContent(c.model, c.y, 10), mixed, 1e-3);
  EXPECT_NEAR(AirbornePhaseConcentration(c.model, c.y, 10),
              1e6 * m1 * ParticleContent(steady, c.y) + 4e6 * m2 * ParticleContent(pulse, c.y),
              1e-9);
  // The pulse decays with ventilation and deposition.
  EXPECT_NEAR(TotalParticleNumber(c.model, 12), 1e6 + 4e6 * std::exp(-(0.5 + 0.2) * 2), 1e-3);
}

}  // namespace
}  // namespace corvane
