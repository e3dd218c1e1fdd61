#pragma once

// Uptake of SVOC by settled dust and airborne particles: porous particles in
// concentric shells (type I), surface-sorbing particles (type II) and a liquid
// film on a solid core (type III). Coefficients that depend only on geometry
// are prepared once per run.

#include <array>

#include "compiler/model_records.h"
#include "engine/particle_geometry.h"
#include "engine/sorption_rates.h"

namespace corvane {

// How many airborne particles of a class there are per m3 at time t.
struct AirborneNumber {
  int origin = 0;
  double C0_n = 0;
  double k_depo = 0;
  double t_pulse = 0;

  double at(double N0, double t) const {
    return ParticleNumber(origin, C0_n, k_depo, N0, t, t_pulse);
  }
};

// A porous particle (dust or airborne type I).
struct PorousCoefficients {
  int first = 0;        // index in y of shell 0, the outermost
  int n = 0;            // shells
  bool shells = false;  // diameter above 0.25 micron: shell model, else one well-mixed sphere
  std::array<double, kMaxShells> inner{};      // area*DD/distance between shells i and i+1
  std::array<double, kMaxShells> perVolume{};  // 1/volume of shell i
  double transfer = 0;                         // SphereArea(r0)*h of the outer surface
  double invKK = 0;
  double airPerParticle = 0;  // dust: nn0/V0 (0 when nn0 is not positive)
  AirborneNumber number;      // airborne classes
};

PorousCoefficients PrepareDustPorous(const ball_t1& dust, double V0);
PorousCoefficients PrepareAirbornePorous(const AirBall_t1& pm);

// A surface-sorbing particle (dust or airborne type II).
struct SorbingParticleCoefficients {
  int cell = 0;
  char type = 0;
  double ka = 0, kd = 0, alpha = 0, beta = 0;
  double airArea =
      0;  // dust: nn0*12.566*r0^2/V0 (0 when nn0 is not positive); airborne: SphereArea(r0)
  AirborneNumber number;
};

SorbingParticleCoefficients PrepareDustSorbing(const ball_t2& dust, double V0);
SorbingParticleCoefficients PrepareAirborneSorbing(const AirBall_t2& pm);

// A liquid film on a solid core (airborne type III).
struct FilmCoefficients {
  int cell = 0;
  double transfer = 0;   // SphereArea(r0)*h
  double perVolume = 0;  // 1/ShellVolume(r1, r0)
  double invKL = 0;
  AirborneNumber number;
};

FilmCoefficients PrepareFilm(const AirBall_t3& pm);

// Diffusion between neighbouring shells; F flows from shell i+1 into shell i.
inline void ShellDiffusion(const PorousCoefficients& c, const double* y, double* yp) {
  const double* C = y + c.first;
  double* dC = yp + c.first;
  for (int i = 0; i + 1 < c.n; ++i) {
    const double F = c.inner[i] * (C[i + 1] - C[i]);
    dC[i] += F * c.perVolume[i];
    dC[i + 1] -= F * c.perVolume[i + 1];
  }
}

// Uptake per particle (ug/h) through the outer surface.
inline double OuterSurfaceFlux(const PorousCoefficients& c, const double* y) {
  return c.transfer * (y[0] - y[c.first] * c.invKK);
}

// Exchange between the air and the outermost of several shells; the air loses
// airPerFlux times the uptake of one particle (particles per m3 of air).
inline void PorousSurfaceExchange(const PorousCoefficients& c, double airPerFlux, const double* y,
                                  double* yp) {
  const double F = OuterSurfaceFlux(c, y);
  yp[0] -= F * airPerFlux;
  yp[c.first] += F * c.perVolume[0];
}

// Exchange of a particle that is one well-mixed sphere.
inline void SingleShellExchange(const PorousCoefficients& c, double airPerFlux, const double* y,
                                double* yp) {
  const double F = OuterSurfaceFlux(c, y);
  yp[c.first] += F * c.perVolume[0];
  yp[0] -= F * airPerFlux;
}

// Settled porous dust: the air terms are per room volume.
inline void DustPorousRates(const PorousCoefficients& c, const double* y, double* yp) {
  if (c.shells) {
    ShellDiffusion(c, y, yp);
    PorousSurfaceExchange(c, c.airPerParticle, y, yp);
  } else {
    SingleShellExchange(c, c.airPerParticle, y, yp);
  }
}

// Airborne porous particles exchange from their release time on, and the air
// loses N(t) times the uptake of one particle; they diffuse inside at all times.
inline void AirbornePorousRates(const PorousCoefficients& c, double N0, double t, const double* y,
                                double* yp) {
  if (c.shells) ShellDiffusion(c, y, yp);
  if (t < c.number.t_pulse) return;
  const double N = c.number.at(N0, t);
  if (c.shells) {
    if (N > 0) PorousSurfaceExchange(c, N, y, yp);
  } else {
    SingleShellExchange(c, N > 0 ? N : 0.0, y, yp);
  }
}

// Sorption on the particle surface: M gains R, the air loses R times the
// sorbing surface per m3 of air (airPerRate).
inline void SurfaceSorption(const SorbingParticleCoefficients& c, double airPerRate, bool guarded,
                            const double* y, double* yp) {
  const double R = SorptionRate(c.type, c.ka, c.kd, c.alpha, c.beta, y[0], y[c.cell], guarded);
  yp[c.cell] += R;
  if (airPerRate > 0) yp[0] -= R * airPerRate;
}

// Settled surface-sorbing dust, with the unguarded sorption law.
inline void DustSorbingRates(const SorbingParticleCoefficients& c, const double* y, double* yp) {
  SurfaceSorption(c, c.airArea, false, y, yp);
}

inline void AirborneSorbingRates(const SorbingParticleCoefficients& c, double N0, double t,
                                 const double* y, double* yp) {
  if (t < c.number.t_pulse) return;
  const double N = c.number.at(N0, t);
  SurfaceSorption(c, N > 0 ? N * c.airArea : 0.0, true, y, yp);
}

inline void FilmExchange(const FilmCoefficients& c, double N0, double t, const double* y,
                         double* yp) {
  if (t < c.number.t_pulse) return;
  const double F = c.transfer * (y[0] - y[c.cell] * c.invKL);
  yp[c.cell] += F * c.perVolume;
  const double N = c.number.at(N0, t);
  if (N > 0) yp[0] -= N * F;
}

}  // namespace corvane
