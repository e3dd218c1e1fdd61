#pragma once

// The derivative of the compiled model's state vector: the air, the layers, the
// surface sinks, the dust and the airborne particles, assembled in a fixed
// order. The coefficients that cannot change during a run are computed once,
// when the object is built; evaluating allocates nothing.

#include <vector>

#include "compiler/model_records.h"
#include "engine/derivative_system.h"
#include "engine/particle_rates.h"
#include "engine/slab_rates.h"
#include "engine/sorption_rates.h"

namespace corvane {

class ModelDerivatives final : public DerivativeSystem {
 public:
  // Keeps a reference to `model`, which must outlive this object.
  explicit ModelDerivatives(const model_t& model);

  int size() const override { return model_.dim; }

  // Clears yp[0 .. dim - 1], then adds in this order: ventilation, single
  // layers (until their removal time), double layers without and then with an
  // encapsulant, empirical sources, surface sinks, dust I and II, airborne I,
  // II and III.
  void EvalDerivatives(double t, const double* y, double* yp) const override;

  // Ventilation periods, layer removals, encapsulations, shut-offs of the
  // empirical sources and particle releases.
  std::vector<double> SwitchTimes() const override;

  // Affine but for the Freundlich isotherms of sinks, dust and particles.
  bool linearInState() const override { return linear_; }

 private:
  struct Single {
    SlabCoefficients slab;
    double t_stop;
  };
  struct Encapsulated {
    DoubleSlabCoefficients pair;
    double encapsulationTime;
  };

  const model_t& model_;
  double invV0_;
  bool linear_ = true;
  std::vector<Single> singles_;
  std::vector<DoubleSlabCoefficients> doubles_;
  std::vector<Encapsulated> encapsulated_;
  std::vector<SinkCoefficients> sinks_;
  std::vector<PorousCoefficients> dustPorous_;
  std::vector<SorbingParticleCoefficients> dustSorbing_;
  std::vector<PorousCoefficients> airPorous_;
  std::vector<SorbingParticleCoefficients> airSorbing_;
  std::vector<FilmCoefficients> films_;
};

}  // namespace corvane
