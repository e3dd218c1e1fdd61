#include "engine/ventilation_sources.h"

#include <cmath>

namespace corvane {

double VentilationRate(const NN_type& table, double N0, double t) {
  for (int i = 0; i < table.nCount && i < static_cast<int>(table.Nt.size()); ++i)
    if (table.t1[i] <= t && t < table.t2[i]) return table.Nt[i];
  return N0;
}

double VentilationFlow(const model_t& model, double t) {
  if (model.Ach_mode == 0) return model.Q0;
  return VentilationRate(model.N_Table, model.N0, t) * model.V0;
}

double EmissionRate(const src0_t& source, double Q0, double t) {
  const auto& p = source.p;
  switch (source.srcType) {
    case 1:  // ambient air entering with the base flow
      return p[0] * p[1] * Q0;
    case 2:  // constant emission rate until the shut-off time
      return t < p[1] ? p[0] : 0.0;
    case 3:  // constant concentration carried by the base flow until shut-off
      return t < p[1] ? p[0] * Q0 : 0.0;
    case 4:  // first-order decay
      return p[0] * std::exp(-p[1] * t);
    case 5:  // power law
      return t != 0 ? p[0] / std::pow(t, p[1]) : 0.0;
    default:  // evaporation from a pool (type 6) emits nothing
      return 0.0;
  }
}

void AddEmpiricalSources(const std::vector<src0_t>& sources, double V0, double Q0, double t,
                         double& ypAir) {
  for (const src0_t& source : sources)
    ypAir = ypAir + EmissionRate(source, Q0, t) / V0;
}

}  // namespace corvane
