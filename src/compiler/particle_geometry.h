#pragma once

// Geometry of spherical particles and the conversion of a particle's SVOC
// content (ug per g of particle) to the concentrations the state holds. The
// rounded factors 4.1888 (4 pi / 3) and 12.566 (4 pi) are used throughout.

#include <array>

#include "compiler/model_records.h"

namespace corvane {

inline constexpr double kOuterShell = 1e-7;  // m, shell 0 of a particle with several shells

inline double SphereVolume(double r) {
  return 4.1888 * r * r * r;
}
inline double SphereArea(double r) {
  return 12.566 * r * r;
}

// Radius in m of a diameter in micron.
inline double RadiusOf(double diameterMicron) {
  return diameterMicron / 2 * 1e-6;
}

// Number of shells of settled dust type I and of airborne PM type I.
int DustShellCount(double diameterMicron);
int PMShellCount(double diameterMicron);

// Shell thicknesses (outermost first) and outer radii of a particle of radius
// r0 divided into `shells` shells; the thicknesses add up to r0, rr[shells] = 0.
void ShellGeometry(double r0, int shells, std::array<double, kMaxShells>& dDL,
                   std::array<double, kMaxShells + 1>& rr);

// Mass in g of a sphere of radius r (m) and density (g/cm3).
double ParticleMass(double r, double density);
// Content C (ug/g) as ug/m3 of particle material.
double ContentToVolumeConcentration(double density, double r, double C);
// Content C (ug/g) as ug/m2 of particle surface.
double ContentToSurfaceConcentration(double density, double r, double C);
// Content C (ug/g of whole particle) as ug/m3 of the liquid film on a core.
double ContentToFilmConcentration(double coreDensity, double filmDensity, double r1, double r0,
                                  double C);

}  // namespace corvane
