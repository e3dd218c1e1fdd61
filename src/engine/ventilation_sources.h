#pragma once

// The room-level terms of the air equation: the loss by ventilation and the
// emissions of the empirical (non-diffusional) sources.

#include <vector>

#include "compiler/model_records.h"

namespace corvane {

// Air-change rate (1/h) at time t: the rate of the first period with
// t1 <= t < t2, or N0 outside every period.
double VentilationRate(const NN_type& table, double N0, double t);

// Ventilation flow (m3/h) at time t: Q0 in constant mode, else the table's rate
// times V0.
double VentilationFlow(const model_t& model, double t);

// Emission rate (ug/h) of one empirical source at time t.
double EmissionRate(const src0_t& source, double Q0, double t);

// Adds the ventilation loss -Q*y(1)/V0 to the air derivative.
inline void AddVentilationLoss(const model_t& model, double t, const double* y, double* yp) {
  yp[0] = yp[0] - VentilationFlow(model, t) * y[0] / model.V0;
}

// Adds E/V0 of every empirical source, in order, to the air derivative.
void AddEmpiricalSources(const std::vector<src0_t>& sources, double V0, double Q0, double t,
                         double& ypAir);

}  // namespace corvane
