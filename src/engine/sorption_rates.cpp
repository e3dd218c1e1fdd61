/*
 * Copies a surface sink's record into its run-time coefficients, dividing area by room volume
 * once.
 */
#include "engine/sorption_rates.h"

namespace corvane {

SinkCoefficients PrepareSink(const sink2_t& sink, double V0) {
  SinkCoefficients c;
  c.cell = sink.eqx - 1;
  c.type = sink.SinkType;
  c.ka = sink.ka;
  c.kd = sink.kd;
  c.alpha = sink.na;
  c.beta = sink.nd;
  c.areaPerVolume = sink.S0 / V0;
  return c;
}

}  // namespace corvane
