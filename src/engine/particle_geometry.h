#pragma once

// Geometry of spherical particles and of the shells they are cut into, shared
// by the particle rates and the output tables. Lengths in metres. SphereArea
// and SphereVolume (with the rounded 12.566 and 4.1888) come with the compiled
// records.

#include "compiler/particle_geometry.h"

namespace corvane {

// Volume of the shell between r_in and r_out.
double ShellVolume(double rIn, double rOut);
// The radius that halves the volume of the shell between a and b.
double MedianRadius(double a, double b);
// Depth of a shell's volume-median radius below its outer surface.
double SurfaceDistance(double rOut, double rIn);
// Distance between the median radii of the shells [r1, r0] and [r2, r1].
double CenterDistance(double r0, double r1, double r2);
// Overall mass-transfer coefficient (m/h) between the air and the outermost
// shell: the gas film in series with diffusion down to the shell's median radius.
double SphereSurfaceCoef(double D, double rOut, double rIn, double K, double kg);

// Number concentration (#/m3) of an airborne class at time t: constant for
// origin 0, a pulse at t_pulse removed by ventilation and deposition for origin 1.
double ParticleNumber(int origin, double C0_n, double k_depo, double N0, double t, double t_pulse);

}  // namespace corvane
