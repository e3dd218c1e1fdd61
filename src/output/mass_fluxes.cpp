#include "output/mass_fluxes.h"

#include "engine/particle_geometry.h"
#include "engine/slab_rates.h"
#include "engine/sorption_rates.h"

namespace corvane {
namespace {

// Flux through the exposed faces of a layer, whatever its removal time.
double FaceFlux(const ss_type& layer, const y_type& y) {
  const double Ca = y[0];
  double flux = 0;
  if (layer.Attr.top_exposed)
    flux += SlabSurfaceCoef(layer, Face::kTop) * (y[layer.eqx - 1] / layer.KK - Ca);
  if (layer.Attr.bottom_exposed)
    flux +=
        SlabSurfaceCoef(layer, Face::kBottom) * (y[layer.eqx - 1 + layer.nLL - 1] / layer.KK - Ca);
  return flux;
}

double Number(int origin, double C0_n, double k_depo, double N0, double t, double t_pulse) {
  return ParticleNumber(origin, C0_n, k_depo, N0, t, t_pulse);
}

}  // namespace

double SingleLayerFlux(const ss_type& layer, const y_type& y, double t) {
  if (layer.t_stop >= 0 && t > layer.t_stop) return 0;
  return FaceFlux(layer, y);
}

double DoubleLayerFlux(const x2_type& pair, const y_type& y, double t) {
  if (!pair.L_top.is(kKindEncapsulant))
    return SingleLayerFlux(pair.L_top, y, t) + SingleLayerFlux(pair.L_bottom, y, t);
  if (t < pair.L_top.t_stop) return SingleLayerFlux(pair.L_bottom, y, t);
  return FaceFlux(pair.L_top, y);
}

double SurfaceSinkFlux(const sink2_t& sink, const y_type& y) {
  return -SorptionRate(sink.SinkType, sink.ka, sink.kd, sink.na, sink.nd, y[0], y[sink.eqx - 1],
                       true);
}

double DustFlux(const ball_t1& dust, const y_type& y) {
  const double h = SphereSurfaceCoef(dust.DD, dust.rr[0], dust.rr[1], dust.KK, dust.kg);
  return -h * (y[0] - y[dust.eqx - 1] / dust.KK);
}

double DustFlux(const ball_t2& dust, const y_type& y) {
  return -SorptionRate(dust.model_type, dust.ka, dust.kd, dust.alpha, dust.beta, y[0],
                       y[dust.eqx - 1], true);
}

double AirborneFlux(const AirBall_t1& pm, const y_type& y, double N0, double t) {
  if (Number(pm.origin, pm.C0_n, pm.k_depo, N0, t, pm.t_pulse) == 0) return 0;
  const double h = SphereSurfaceCoef(pm.DD, pm.rr[0], pm.rr[1], pm.KK, pm.kg);
  return -h * (y[0] - y[pm.eqx - 1] / pm.KK);
}

double AirborneFlux(const AirBall_t2& pm, const y_type& y) {
  return -SorptionRate(pm.model_type, pm.ka, pm.kd, pm.alpha, pm.beta, y[0], y[pm.eqx - 1], true);
}

double AirborneFlux(const AirBall_t3& pm, const y_type& y, double N0, double t) {
  if (Number(pm.origin, pm.C0_n, pm.k_depo, N0, t, pm.t_pulse) == 0) return 0;
  const double h = SphereSurfaceCoef(pm.DL, pm.r0, pm.r1, pm.KL, pm.kg);
  return -h * (y[0] - y[pm.eqx - 1] / pm.KL);
}

}  // namespace corvane
