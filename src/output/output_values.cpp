#include "output/output_values.h"

#include "engine/particle_geometry.h"

namespace corvane {
namespace {

double Ratio(double numerator, double divisor) {
  return divisor == 0 ? 0.0 : numerator / divisor;
}

template <typename Porous>
double PorousContent(const Porous& p, const y_type& y) {
  double sum = 0;
  for (int i = 0; i < p.nDL; ++i)
    sum += y[p.eqx - 1 + i] * ShellVolume(p.rr[i + 1], p.rr[i]);
  return Ratio(sum, SphereVolume(p.r0) * 1e6 * p.density);
}

double SorbingContent(double M, double r0, double density) {
  const double cube = 100 * r0 * (100 * r0) * (100 * r0);
  return Ratio(M * 12.566 * r0 * r0, 4.1888 * cube * density);
}

template <typename Airborne>
double Number(const model_t& model, const Airborne& pm, double t) {
  return ParticleNumber(pm.origin, pm.C0_n, pm.k_depo, model.N0, t, pm.t_pulse);
}

// Calls visit(N, mass of one particle, content, SVOC per particle) for every
// airborne class, type I, II, then III.
template <typename Visit>
void ForEachAirborne(const model_t& model, const y_type& y, double t, Visit visit) {
  for (const AirBall_t1& pm : model.APM1) {
    const double m = ParticleMass(pm);
    const double c = ParticleContent(pm, y);
    visit(Number(model, pm, t), m, c, m * c);
  }
  for (const AirBall_t2& pm : model.APM2)
    visit(Number(model, pm, t), ParticleMass(pm), ParticleContent(pm, y),
          SphereArea(pm.r0) * y[pm.eqx - 1]);
  for (const AirBall_t3& pm : model.APM3)
    visit(Number(model, pm, t), ParticleMass(pm), ParticleContent(pm, y),
          ShellVolume(pm.r1, pm.r0) * y[pm.eqx - 1]);
}

}  // namespace

double LayerAverage(const ss_type& layer, const y_type& y) {
  double sum = 0;
  for (int k = 0; k < layer.nLL; ++k)
    sum += y[layer.eqx - 1 + k] * layer.dLL[k];
  return sum / layer.L0;
}

double ParticleContent(const ball_t1& dust, const y_type& y) {
  return PorousContent(dust, y);
}
double ParticleContent(const AirBall_t1& pm, const y_type& y) {
  return PorousContent(pm, y);
}
double ParticleContent(const ball_t2& dust, const y_type& y) {
  return SorbingContent(y[dust.eqx - 1], dust.r0, dust.density);
}
double ParticleContent(const AirBall_t2& pm, const y_type& y) {
  return SorbingContent(y[pm.eqx - 1], pm.r0, pm.density);
}
double ParticleContent(const AirBall_t3& pm, const y_type& y) {
  const double core = 4.189 * pm.r1 * pm.r1 * pm.r1;
  const double film = 4.189 * pm.r0 * pm.r0 * pm.r0 - core;
  return Ratio(film * y[pm.eqx - 1], film * pm.d_liq * 1e6 + core * pm.d_core * 1e6);
}

double ParticleMass(const ball_t1& dust) {
  return SphereVolume(dust.r0) * 1e6 * dust.density;
}
double ParticleMass(const ball_t2& dust) {
  return SphereVolume(dust.r0) * 1e6 * dust.density;
}
double ParticleMass(const AirBall_t1& pm) {
  return SphereVolume(pm.r0) * 1e6 * pm.density;
}
double ParticleMass(const AirBall_t2& pm) {
  return SphereVolume(pm.r0) * 1e6 * pm.density;
}
double ParticleMass(const AirBall_t3& pm) {
  return ShellVolume(pm.r1, pm.r0) * 1e6 * pm.d_liq + SphereVolume(pm.r1) * 1e6 * pm.d_core;
}

double DustAverageContent(const model_t& model, const y_type& y) {
  double svoc = 0, mass = 0;
  for (const ball_t1& dust : model.dust1) {
    const double m = ParticleMass(dust);
    svoc += ParticleContent(dust, y) * m * dust.nn0;
    mass += m * dust.nn0;
  }
  for (const ball_t2& dust : model.dust2) {
    const double m = ParticleMass(dust);
    svoc += ParticleContent(dust, y) * m * dust.nn0;
    mass += m * dust.nn0;
  }
  return Ratio(svoc, mass);
}

double AirbornePhaseContent(const model_t& model, const y_type& y, double t) {
  double svoc = 0, mass = 0;
  ForEachAirborne(model, y, t, [&](double N, double m, double c, double) {
    svoc += c * m * N;
    mass += m * N;
  });
  return Ratio(svoc, mass);
}

double AirbornePhaseConcentration(const model_t& model, const y_type& y, double t) {
  double sum = 0;
  ForEachAirborne(model, y, t,
                  [&](double N, double, double, double perParticle) { sum += N * perParticle; });
  return sum;
}

double TotalParticleNumber(const model_t& model, double t) {
  double sum = 0;
  for (const AirBall_t1& pm : model.APM1)
    sum += Number(model, pm, t);
  for (const AirBall_t2& pm : model.APM2)
    sum += Number(model, pm, t);
  for (const AirBall_t3& pm : model.APM3)
    sum += Number(model, pm, t);
  return sum;
}

double TotalParticleMass(const model_t& model, double t) {
  double sum = 0;
  for (const AirBall_t1& pm : model.APM1)
    sum += Number(model, pm, t) * ParticleMass(pm) * 1e6;
  for (const AirBall_t2& pm : model.APM2)
    sum += Number(model, pm, t) * ParticleMass(pm) * 1e6;
  for (const AirBall_t3& pm : model.APM3)
    sum += Number(model, pm, t) * ParticleMass(pm) * 1e6;
  return sum;
}

}  // namespace corvane
