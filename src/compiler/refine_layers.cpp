#include "compiler/refine_layers.h"

#include <algorithm>
#include <cmath>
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

// The face slice next to slice k that is much thinner than it (more than a
// doubling), or -1.
int ThinFaceNeighbour(const ss_type& layer, int k) {
  const int last = layer.nLL - 1;
  for (int face : {0, last})
    if (std::abs(face - k) == 1 && layer.dLL[face] * 2 < layer.dLL[k]) return face;
  return -1;
}

// The sub-slices of slice k, from the top down.
std::vector<double> SubSlices(const ss_type& layer, int k, int subSlices, bool graded) {
  const double d = layer.dLL[k];
  const int face = graded ? ThinFaceNeighbour(layer, k) : -1;
  if (face < 0) return std::vector<double>(subSlices, d / subSlices);
  const double ratio = std::pow(2.0, 1.0 / subSlices);
  std::vector<double> parts;
  double size = layer.dLL[face] / subSlices, sum = 0;
  for (; sum < d; size *= ratio) {
    parts.push_back(size);
    sum += size;
  }
  for (double& part : parts)
    part *= d / sum;                                       // fills the slice exactly
  if (face > k) std::reverse(parts.begin(), parts.end());  // growing away from the face
  return parts;
}

}  // namespace

RefinedModel RefineLayers(const CompiledModel& model, int subSlices, bool graded) {
  RefinedModel refined{model, {}, {}, {}, {}};
  const int n = static_cast<int>(model.y.size());
  // Each variable's parts, as shares of its slice (one whole part for every
  // variable that is not a slice).
  std::vector<std::vector<double>> parts(n, std::vector<double>{1.0});
  refined.graded.assign(n, 0);
  ForEachLayer(refined.compiled.model, [&](ss_type& layer) {
    std::vector<double> thicknesses;
    for (int k = 0; k < layer.nLL; ++k) {
      const std::vector<double> cut = SubSlices(layer, k, subSlices, graded);
      const int variable = layer.eqx - 1 + k;
      refined.graded[variable] = graded && ThinFaceNeighbour(layer, k) >= 0;
      parts[variable].clear();
      for (double part : cut)
        parts[variable].push_back(part / layer.dLL[k]);
      thicknesses.insert(thicknesses.end(), cut.begin(), cut.end());
    }
    layer.dLL = std::move(thicknesses);
    layer.nLL = static_cast<int>(layer.dLL.size());
  });
  refined.count.resize(n);
  refined.first.resize(n);
  y_type& y = refined.compiled.y;
  y.clear();
  for (int i = 0; i < n; ++i) {
    refined.first[i] = static_cast<int>(y.size());
    refined.count[i] = static_cast<int>(parts[i].size());
    y.insert(y.end(), parts[i].size(), model.y[i]);
    refined.share.insert(refined.share.end(), parts[i].begin(), parts[i].end());
  }
  model_t& fine = refined.compiled.model;
  Renumber(fine, refined.first);
  fine.dim = static_cast<int>(y.size());
  return refined;
}

void ProjectState(const RefinedModel& refined, const double* fine, double* original) {
  const int n = static_cast<int>(refined.first.size());
  for (int i = 0; i < n; ++i) {
    const double* parts = fine + refined.first[i];
    const int count = refined.count[i];
    double sum = 0;
    if (refined.graded[i]) {
      const double* shares = refined.share.data() + refined.first[i];
      for (int part = 0; part < count; ++part)
        sum += shares[part] * parts[part];
      original[i] = sum;
      continue;
    }
    for (int part = 0; part < count; ++part)
      sum += parts[part];
    original[i] = sum / count;
  }
}

}  // namespace corvane
