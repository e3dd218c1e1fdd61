/*
 * Evaluates the model's right-hand side from coefficient sets the constructor computes once and
 * groups by kind of layer, sink or particle. The constructor treats a double layer whose top layer
 * is an encapsulant apart from plain pairs, and marks the system nonlinear when any sink, type II
 * dust or type II airborne class uses the 'F' law. Each evaluation zeroes the derivative and lets
 * every group add its terms; a single layer with a negative t_stop takes part for the whole run.
 */
#include "engine/model_derivatives.h"

#include <algorithm>

#include "engine/switch_times.h"
#include "engine/ventilation_sources.h"

namespace corvane {

// The reciprocal room volume is taken once here and handed to every layer rate at each evaluation.
ModelDerivatives::ModelDerivatives(const model_t& model) : model_(model), invV0_(1 / model.V0) {
  for (const ss_type& layer : model.SRC_KD)
    singles_.push_back({PrepareSlab(layer), layer.t_stop});
  for (const x2_type& pair : model.SRC_KD2) {
    if (pair.L_top.is(kKindEncapsulant))
      encapsulated_.push_back({PrepareDoubleSlab(pair), pair.L_top.t_stop});
    else
      doubles_.push_back(PrepareDoubleSlab(pair));
  }
  for (const sink2_t& sink : model.Sink_2)
    sinks_.push_back(PrepareSink(sink, model.V0));
  for (const ball_t1& dust : model.dust1)
    dustPorous_.push_back(PrepareDustPorous(dust, model.V0));
  for (const ball_t2& dust : model.dust2)
    dustSorbing_.push_back(PrepareDustSorbing(dust, model.V0));
  for (const AirBall_t1& pm : model.APM1)
    airPorous_.push_back(PrepareAirbornePorous(pm));
  for (const AirBall_t2& pm : model.APM2)
    airSorbing_.push_back(PrepareAirborneSorbing(pm));
  for (const AirBall_t3& pm : model.APM3)
    films_.push_back(PrepareFilm(pm));
  for (const sink2_t& sink : model.Sink_2)
    linear_ = linear_ && sink.SinkType != 'F';
  for (const ball_t2& dust : model.dust2)
    linear_ = linear_ && dust.model_type != 'F';
  for (const AirBall_t2& pm : model.APM2)
    linear_ = linear_ && pm.model_type != 'F';
}

void ModelDerivatives::EvalDerivatives(double t, const double* y, double* yp) const {
  // Zeroing comes first because every later step adds into yp rather than assigning to it.
  std::fill(yp, yp + model_.dim, 0.0);

  AddVentilationLoss(model_, t, y, yp);

  // A removed layer takes no part at all: its slices keep their values.
  for (const Single& layer : singles_)
    if (layer.t_stop < 0 || t <= layer.t_stop) SingleLayerRates(layer.slab, y, yp, invV0_);

  for (const DoubleSlabCoefficients& pair : doubles_)
    DoubleLayerRates(pair, y, yp, invV0_);

  // Before its encapsulation time a pair is its bottom layer alone; the
  // encapsulant's slices stay frozen.
  for (const Encapsulated& pair : encapsulated_) {
    // At exactly the encapsulation time the pair already counts as two layers: with
    // encapsulationTime 5, t = 5 uses DoubleLayerRates.
    if (t >= pair.encapsulationTime)
      DoubleLayerRates(pair.pair, y, yp, invV0_);
    else
      SingleLayerRates(pair.pair.bottom, y, yp, invV0_);
  }

  // Empirical sources add only to the air's rate yp[0], and only when the model lists any.
  if (!model_.SRC0.empty()) AddEmpiricalSources(model_.SRC0, model_.V0, model_.Q0, t, yp[0]);

  for (const SinkCoefficients& sink : sinks_)
    SurfaceSinkRates(sink, y, yp);
  for (const PorousCoefficients& dust : dustPorous_)
    DustPorousRates(dust, y, yp);
  for (const SorbingParticleCoefficients& dust : dustSorbing_)
    DustSorbingRates(dust, y, yp);
  // N0 goes to each airborne class, whose particle number after a pulse decays at N0 plus its
  // deposition rate.
  const double N0 = model_.N0;
  for (const PorousCoefficients& pm : airPorous_)
    AirbornePorousRates(pm, N0, t, y, yp);
  for (const SorbingParticleCoefficients& pm : airSorbing_)
    AirborneSorbingRates(pm, N0, t, y, yp);
  for (const FilmCoefficients& pm : films_)
    FilmExchange(pm, N0, t, y, yp);
}

std::vector<double> ModelDerivatives::SwitchTimes() const {
  return corvane::SwitchTimes(model_);
}

}  // namespace corvane
