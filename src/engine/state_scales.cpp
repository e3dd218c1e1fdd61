#include "engine/state_scales.h"

#include <algorithm>
#include <cmath>

#include "engine/ventilation_sources.h"

namespace corvane {
namespace {

// How a variable relates to the air in equilibrium: linearly with a partition
// coefficient, or by the Freundlich law.
struct Partition {
  double K = 1;
  double alpha = 1, beta = 1;  // Freundlich exponents; 1 for a linear law

  double held(double air) const { return std::pow(K * std::pow(air, alpha), 1 / beta); }
  double air(double held) const { return std::pow(std::pow(held, beta) / K, 1 / alpha); }
};

Partition Sorption(char type, double ka, double kd, double alpha, double beta) {
  if (type == 'F') return {ka / kd, alpha, beta};
  return {ka / kd};
}

// The partition of every state variable, air first.
std::vector<Partition> Partitions(const model_t& m) {
  std::vector<Partition> p(static_cast<std::size_t>(std::max(m.dim, 1)));
  auto set = [&](int eqx, int count, Partition partition) {
    for (int i = 0; i < count; ++i)
      if (eqx - 1 + i >= 0 && eqx - 1 + i < m.dim) p[eqx - 1 + i] = partition;
  };
  for (const ss_type& layer : m.SRC_KD)
    set(layer.eqx, layer.nLL, {layer.KK});
  for (const x2_type& pair : m.SRC_KD2) {
    set(pair.L_top.eqx, pair.L_top.nLL, {pair.L_top.KK});
    set(pair.L_bottom.eqx, pair.L_bottom.nLL, {pair.L_bottom.KK});
  }
  for (const sink2_t& s : m.Sink_2)
    set(s.eqx, 1, Sorption(s.SinkType, s.ka, s.kd, s.na, s.nd));
  for (const ball_t1& d : m.dust1)
    set(d.eqx, d.nDL, {d.KK});
  for (const ball_t2& d : m.dust2)
    set(d.eqx, 1, Sorption(d.model_type, d.ka, d.kd, d.alpha, d.beta));
  for (const AirBall_t1& pm : m.APM1)
    set(pm.eqx, pm.nDL, {pm.KK});
  for (const AirBall_t2& pm : m.APM2)
    set(pm.eqx, 1, Sorption(pm.model_type, pm.ka, pm.kd, pm.alpha, pm.beta));
  for (const AirBall_t3& pm : m.APM3)
    set(pm.eqx, 1, {pm.KL});
  return p;
}

bool Usable(double x) {
  return std::isfinite(x) && x > 0;
}

// The steady air concentration an empirical source would keep up at its
// initial emission rate (a closed room counts as one air change per hour).
double SteadyAir(const model_t& m, const src0_t& source) {
  const double flow = std::max(m.Q0, m.V0);
  return EmissionRate(source, m.Q0, source.srcType == 5 ? 1.0 : 0.0) / flow;
}

}  // namespace

std::vector<double> StateScales(const model_t& m, const y_type& y0) {
  const std::vector<Partition> partitions = Partitions(m);
  double air = 0;
  for (std::size_t i = 0; i < partitions.size() && i < y0.size(); ++i) {
    const double a = partitions[i].air(std::fabs(y0[i]));
    if (Usable(a)) air = std::max(air, a);
  }
  for (const src0_t& source : m.SRC0) {
    const double a = SteadyAir(m, source);
    if (Usable(a)) air = std::max(air, a);
  }
  if (!Usable(air)) air = 1;

  std::vector<double> scales(partitions.size());
  for (std::size_t i = 0; i < scales.size(); ++i) {
    const double held = partitions[i].held(air);
    const double initial = i < y0.size() ? std::fabs(y0[i]) : 0.0;
    scales[i] = std::max(Usable(held) ? held : air, std::isfinite(initial) ? initial : 0.0);
  }
  return scales;
}

}  // namespace corvane
