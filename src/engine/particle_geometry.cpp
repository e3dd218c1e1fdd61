/*
 * Sphere and shell geometry for the particle models, with 4.1888 as the rounded sphere-volume
 * factor and median radii taken in long double.
 */
#include "engine/particle_geometry.h"

#include <cmath>

namespace corvane {
namespace {

double Cube(double r) {
  return r * r * r;
}

}  // namespace

double ShellVolume(double rIn, double rOut) {
  const double outer = 4.1888 * Cube(rOut);
  const double inner = 4.1888 * Cube(rIn);
  return outer - inner;
}

// Cube root of the mean of the two cubes: a = 1, b = 0 gives 0.5^(1/3), about 0.794.
double MedianRadius(double a, double b) {
  const long double third = 1.0L / 3.0L;
  return static_cast<double>(std::pow(static_cast<long double>((Cube(a) + Cube(b)) / 2), third));
}

double SurfaceDistance(double rOut, double rIn) {
  return rOut - MedianRadius(rOut, rIn);
}

double CenterDistance(double r0, double r1, double r2) {
  return MedianRadius(r0, r1) - MedianRadius(r1, r2);
}

double SphereSurfaceCoef(double D, double rOut, double rIn, double K, double kg) {
  return 1 / (1 / kg + SurfaceDistance(rOut, rIn) / (D * K));
}

double ParticleNumber(int origin, double C0_n, double k_depo, double N0, double t, double t_pulse) {
  if (origin == 0) return C0_n;
  if (origin != 1) return 0;
  // Origins other than 0 and 1 give 0, and so do times before the pulse, with 1e-8 h of slack:
  // with t_pulse = 2, t = 1.99 gives 0 and t = 2 gives C0_n.
  if (t_pulse - 1e-8 > t) return 0;
  return C0_n * std::exp(-(N0 + k_depo) * (t - t_pulse));
}

}  // namespace corvane
