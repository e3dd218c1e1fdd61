/*
 * Precomputes per-run coefficients of the particle models from the compiled records, so the inline
 * rate functions only combine state values. Both porous kinds share one builder; dust then adds
 * its particles per room volume and airborne classes their number law.
 */
#include "engine/particle_rates.h"

#include <algorithm>

namespace corvane {
namespace {

// Shell geometry of a porous particle; `shells` selects the shell model over
// the single well-mixed sphere.
template <typename Record>
PorousCoefficients PreparePorous(const Record& p, bool shells) {
  PorousCoefficients c;
  // Record indices are shifted down by one so that they index y directly.
  c.first = p.eqx - 1;
  // Clamping nDL to 1 .. kMaxShells keeps the loop within the fixed arrays; rr is then read up to
  // rr[n].
  c.n = std::clamp(p.nDL, 1, kMaxShells);
  c.shells = shells;
  const auto& rr = p.rr;
  if (shells) {
    for (int i = 0; i < c.n; ++i) {
      c.perVolume[i] = 1 / ShellVolume(rr[i + 1], rr[i]);
      // The innermost shell has no inner neighbour, so inner[n - 1] stays 0.
      if (i + 1 < c.n)
        c.inner[i] = SphereArea(rr[i + 1]) * p.DD / CenterDistance(rr[i], rr[i + 1], rr[i + 2]);
    }
  } else {
    // A well-mixed particle is one cell with the volume of the whole sphere of radius r0, while
    // its surface coefficient below still uses rr[0] and rr[1].
    c.n = 1;
    c.perVolume[0] = 1 / SphereVolume(p.r0);
  }
  c.transfer = SphereArea(rr[0]) * SphereSurfaceCoef(p.DD, rr[0], rr[1], p.KK, p.kg);
  c.invKK = 1 / p.KK;
  return c;
}

}  // namespace

PorousCoefficients PrepareDustPorous(const ball_t1& dust, double V0) {
  PorousCoefficients c = PreparePorous(dust, dust.diameter > 0.25);
  c.airPerParticle = dust.nn0 > 0 ? dust.nn0 / V0 : 0.0;
  return c;
}

PorousCoefficients PrepareAirbornePorous(const AirBall_t1& pm) {
  PorousCoefficients c = PreparePorous(pm, pm.diameter > 0.25);
  c.number = {pm.origin, pm.C0_n, pm.k_depo, pm.t_pulse};
  return c;
}

SorbingParticleCoefficients PrepareDustSorbing(const ball_t2& dust, double V0) {
  SorbingParticleCoefficients c;
  c.cell = dust.eqx - 1;
  c.type = dust.model_type;
  c.ka = dust.ka;
  c.kd = dust.kd;
  c.alpha = dust.alpha;
  c.beta = dust.beta;
  c.airArea = dust.nn0 > 0 ? dust.nn0 * 12.566 * dust.r0 * dust.r0 / V0 : 0.0;
  return c;
}

SorbingParticleCoefficients PrepareAirborneSorbing(const AirBall_t2& pm) {
  SorbingParticleCoefficients c;
  c.cell = pm.eqx - 1;
  c.type = pm.model_type;
  c.ka = pm.ka;
  c.kd = pm.kd;
  c.alpha = pm.alpha;
  c.beta = pm.beta;
  c.airArea = SphereArea(pm.r0);
  c.number = {pm.origin, pm.C0_n, pm.k_depo, pm.t_pulse};
  return c;
}

FilmCoefficients PrepareFilm(const AirBall_t3& pm) {
  FilmCoefficients c;
  c.cell = pm.eqx - 1;
  c.transfer = SphereArea(pm.r0) * SphereSurfaceCoef(pm.DL, pm.r0, pm.r1, pm.KL, pm.kg);
  c.perVolume = 1 / ShellVolume(pm.r1, pm.r0);
  c.invKL = 1 / pm.KL;
  c.number = {pm.origin, pm.C0_n, pm.k_depo, pm.t_pulse};
  return c;
}

}  // namespace corvane
