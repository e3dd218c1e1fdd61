/*
 * Tests how a particle's radius is divided into shells and how dust content is converted into
 * concentrations. DustShellCount and PMShellCount give the number of shells for a diameter in
 * microns. ShellGeometry then fills the shell thicknesses and the radii from the surface (the
 * outer radius r0) down to 0.
 */
#include "compiler/particle_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

// One diameter case: the shell count under test, the expected thickness of each shell from the
// outside in, and the radii that bound them.
struct ShellCase {
  const char* what;
  int shells;
  double diameter;  // micron
  std::vector<double> thicknesses;
  std::vector<double> radii;
};

TEST(ParticleGeometry, ShellsOfDustAndParticles) {
  // After the 0.1 micron surface shell of a 10 micron dust particle, 4.9 microns of radius remain.
  // They are split as 1:2:4:8, fifteen parts in all, so d10 is 4.9e-6 / 15.
  const double d10 = (5e-6 - 1e-7) / 15;
  const ShellCase cases[] = {
      {"dust 0.25 micron", DustShellCount(0.25), 0.25, {1.25e-7}, {1.25e-7, 0}},
      {"dust 1 micron", DustShellCount(1), 1, {1e-7, 4e-7}, {5e-7, 4e-7, 0}},
      {"dust 2 micron", DustShellCount(2), 2, {1e-7, 3e-7, 6e-7}, {1e-6, 9e-7, 6e-7, 0}},
      {"dust 10 micron",
       DustShellCount(10),
       10,
       {1e-7, d10, 2 * d10, 4 * d10, 8 * d10},
       {5e-6, 4.9e-6, 4.9e-6 - d10, 4.9e-6 - 3 * d10, 4.9e-6 - 7 * d10, 0}},
      {"PM 2 micron", PMShellCount(2), 2, {1e-7, 9e-7}, {1e-6, 9e-7, 0}},
      {"PM 0.2 micron", PMShellCount(0.2), 0.2, {1e-7}, {1e-7, 0}},
      {"PM 6 micron",
       PMShellCount(6),
       6,
       {1e-7, 2.9e-6 / 15, 5.8e-6 / 15, 11.6e-6 / 15, 23.2e-6 / 15},
       {3e-6, 2.9e-6, 2.9e-6 - 2.9e-6 / 15, 2.9e-6 - 8.7e-6 / 15, 2.9e-6 - 20.3e-6 / 15, 0}},
  };
  for (const ShellCase& c : cases) {
    // Guards against a case whose thickness list disagrees with its shell count.
    ASSERT_EQ(c.shells, static_cast<int>(c.thicknesses.size())) << c.what;
    // Both arrays are zero-filled and sized for the largest shell count; rr needs one entry more
    // than dDL because the radii bound the shells.
    std::array<double, kMaxShells> dDL{};
    std::array<double, kMaxShells + 1> rr{};
    // Diameters are in microns, so 2 microns gives r0 = 1e-6 m, the first radius expected in that
    // case.
    double r0 = RadiusOf(c.diameter);
    ShellGeometry(r0, c.shells, dDL, rr);
    double sum = 0;
    for (int i = 0; i < c.shells; ++i) {
      EXPECT_NEAR(dDL[i], c.thicknesses[i], 1e-18) << c.what << ", shell " << i;
      sum += dDL[i];
    }
    for (int i = 0; i <= c.shells; ++i)
      EXPECT_NEAR(rr[i], c.radii[i], 1e-18) << c.what;
    // The thicknesses of all shells must add up to the particle's radius.
    EXPECT_NEAR(sum, r0, 1e-18) << c.what;
  }
}

TEST(ParticleGeometry, ContentConversions) {
  double r = 1e-6;
  // 1.5 times 5 times 1e6 gives the expected 7.5e6.
  EXPECT_DOUBLE_EQ(ContentToVolumeConcentration(1.5, r, 5), 7.5e6);
  EXPECT_DOUBLE_EQ(ContentToSurfaceConcentration(1.5, r, 5), 5 * 4.1888 * r * 1.5 * 1e6 / 12.566);
  EXPECT_EQ(ContentToVolumeConcentration(1.5, 0, 5), 0);
  EXPECT_EQ(ContentToSurfaceConcentration(1.5, 0, 5), 0);
  // Film: the mass of core and film, per volume of film.
  double core = 4.1888 * 0.5e-18, film = 4.1888 * 1e-18 - core;
  // A core radius of cbrt(0.5) times r holds half the particle's volume, so core and film volumes
  // are equal.
  EXPECT_DOUBLE_EQ(ContentToFilmConcentration(2, 0.9, std::cbrt(0.5) * r, r, 10),
                   10 * (film * 0.9e6 + core * 2e6) / film);
  // With the core as large as the particle there is no film, and the result is 0 instead of a
  // division by zero.
  EXPECT_EQ(ContentToFilmConcentration(2, 0.9, r, r, 10), 0);  // no film at all
  EXPECT_DOUBLE_EQ(ParticleMass(r, 2), 4.1888e-18 * 2e6);
}

}  // namespace
}  // namespace corvane
