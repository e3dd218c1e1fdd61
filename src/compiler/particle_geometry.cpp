/*
 * Sizes spherical particles: shell counts by diameter, shell thicknesses and radii, and
 * conversions of content in ug/g to the volume, surface or film concentrations the state holds,
 * each returning 0 for a zero volume or area instead of dividing.
 */
#include "compiler/particle_geometry.h"

namespace corvane {

int DustShellCount(double diameter) {
  if (diameter <= 0.25) return 1;
  if (diameter <= 1) return 2;
  if (diameter <= 5) return 3;
  return 5;
}

int PMShellCount(double diameter) {
  if (diameter <= 0.25) return 1;
  if (diameter <= 5) return 2;
  return 5;
}

void ShellGeometry(double r0, int shells, std::array<double, kMaxShells>& dDL,
                   std::array<double, kMaxShells + 1>& rr) {
  dDL.fill(0);
  rr.fill(0);
  if (shells == 1) {
    dDL[0] = r0;
  } else if (shells == 2) {
    dDL[0] = kOuterShell;
    dDL[1] = r0 - kOuterShell;
  } else {
    dDL[0] = kOuterShell;
    // Shells after the outer one double in thickness and together fill r0 - kOuterShell, hence the
    // divisor 2^(shells-1) - 1: for 3 shells and r0 = 1e-6, dDL is 1e-7, 3e-7, 6e-7 and rr is
    // 1e-6, 9e-7, 6e-7, 0.
    dDL[1] = (r0 - kOuterShell) / ((1 << (shells - 1)) - 1);
    for (int i = 2; i < shells; ++i)
      dDL[i] = 2 * dDL[i - 1];
  }
  rr[0] = r0;
  for (int i = 1; i < shells; ++i)
    rr[i] = rr[i - 1] - dDL[i - 1];
  rr[shells] = 0;
}

double ParticleMass(double r, double density) {
  return SphereVolume(r) * density * 1e6;
}

double ContentToVolumeConcentration(double density, double r, double C) {
  double volume = SphereVolume(r);
  return volume == 0 ? 0 : C * ParticleMass(r, density) / volume;
}

double ContentToSurfaceConcentration(double density, double r, double C) {
  double area = SphereArea(r);
  return area == 0 ? 0 : C * ParticleMass(r, density) / area;
}

double ContentToFilmConcentration(double coreDensity, double filmDensity, double r1, double r0,
                                  double C) {
  double core = SphereVolume(r1);
  double film = SphereVolume(r0) - core;
  if (film == 0) return 0;
  return C * (film * filmDensity * 1e6 + core * coreDensity * 1e6) / film;
}

}  // namespace corvane
