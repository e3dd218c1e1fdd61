#include "compiler/refine_layers.h"

#include <functional>

namespace corvane {
namespace {

// Calls `visit` on every layer of the model.
void ForEachLayer(model_t& model, const std::function<void(ss_type&)>& visit) {
  for (ss_type& layer : model.SRC_KD)
    visit(layer);
  for (x2_type& pair : model.SRC_KD2) {
    visit(pair.L_top);
    visit(pair.L_bottom);
  }
}

// Renumbers the first variable of every component by the map (variable
// numbers start at 1).
void Renumber(model_t& model, const std::vector<int>& first) {
  auto moved = [&first](int& eqx) {
    if (eqx > 0) eqx = first[eqx - 1] + 1;
  };
  ForEachLayer(model, [&](ss_type& layer) { moved(layer.eqx); });
  for (sink2_t& sink : model.Sink_2)
    moved(sink.eqx);
  for (ball_t1& dust : model.dust1)
    moved(dust.eqx);
  for (ball_t2& dust : model.dust2)
    moved(dust.eqx);
  for (AirBall_t1& particle : model.APM1)
    moved(particle.eqx);
  for (AirBall_t2& particle : model.APM2)
    moved(particle.eqx);
  for (AirBall_t3& particle : model.APM3)
    moved(particle.eqx);
}

// Cuts each of the layer's slices into `subSlices` equal ones.
void CutSlices(ss_type& layer, int subSlices) {
  std::vector<double> fine;
  fine.reserve(layer.dLL.size() * subSlices);
  for (int k = 0; k < layer.nLL; ++k)
    for (int part = 0; part < subSlices; ++part)
      fine.push_back(layer.dLL[k] / subSlices);
  layer.dLL = std::move(fine);
  layer.nLL *= subSlices;
}

}  // namespace

RefinedModel RefineLayers(const CompiledModel& model, int subSlices) {
  RefinedModel refined{model, subSlices, {}, {}};
  const int n = static_cast<int>(model.y.size());
  refined.count.assign(n, 1);
  ForEachLayer(refined.compiled.model, [&](ss_type& layer) {
    for (int k = 0; k < layer.nLL; ++k)
      refined.count[layer.eqx - 1 + k] = subSlices;
  });
  refined.first.resize(n);
  y_type& y = refined.compiled.y;
  y.clear();
  for (int i = 0; i < n; ++i) {
    refined.first[i] = static_cast<int>(y.size());
    y.insert(y.end(), refined.count[i], model.y[i]);
  }
  model_t& fine = refined.compiled.model;
  Renumber(fine, refined.first);
  ForEachLayer(fine, [subSlices](ss_type& layer) { CutSlices(layer, subSlices); });
  fine.dim = static_cast<int>(y.size());
  return refined;
}

void ProjectState(const RefinedModel& refined, const double* fine, double* original) {
  const int n = static_cast<int>(refined.first.size());
  for (int i = 0; i < n; ++i) {
    const double* parts = fine + refined.first[i];
    const int count = refined.count[i];
    double sum = 0;
    for (int part = 0; part < count; ++part)
      sum += parts[part];
    original[i] = count == 1 ? sum : sum / count;
  }
}

}  // namespace corvane
