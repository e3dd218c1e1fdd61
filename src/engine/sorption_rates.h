#pragma once

// Adsorption on surfaces: Langmuir (linear, no saturation) and Freundlich
// (power law) exchange between the air and a surface concentration.

#include <cmath>

#include "compiler/model_records.h"

namespace corvane {

// Net adsorption rate (ug/m2/h, positive when the surface gains) at air
// concentration C and surface concentration M. In the guarded form a power of a
// base that is not positive counts as 0; unguarded, a negative base with a
// fractional exponent is an invalid operation. Types other than 'L' and 'F'
// are inert.
inline double SorptionRate(char type, double ka, double kd, double alpha, double beta, double C,
                           double M, bool guarded) {
  if (type == 'L') return ka * C - kd * M;
  if (type != 'F') return 0;
  if (guarded) {
    const double adsorbed = C > 0 ? std::pow(C, alpha) : 0.0;
    const double desorbed = M > 0 ? std::pow(M, beta) : 0.0;
    return ka * adsorbed - kd * desorbed;
  }
  return ka * std::pow(C, alpha) - kd * std::pow(M, beta);
}

// The run-time form of one surface sink.
struct SinkCoefficients {
  int cell = 0;  // index in y of the surface concentration
  char type = 0;
  double ka = 0, kd = 0, alpha = 0, beta = 0;
  double areaPerVolume = 0;  // S0/V0
};

SinkCoefficients PrepareSink(const sink2_t& sink, double V0);

// The air loses S0*R/V0, the sink gains R.
inline void SurfaceSinkRates(const SinkCoefficients& c, const double* y, double* yp) {
  const double R = SorptionRate(c.type, c.ka, c.kd, c.alpha, c.beta, y[0], y[c.cell], true);
  yp[0] -= R * c.areaPerVolume;
  yp[c.cell] += R;
}

}  // namespace corvane
