/*
 * Turns a layer's records into the precomputed coefficients the inline rate functions use: slice
 * conductances, inverse slice volumes, and face and interface transfer terms, each computed once
 * from the geometry and partition coefficients.
 */
#include "engine/slab_rates.h"

#include <algorithm>

namespace corvane {

double SlabSurfaceCoef(const ss_type& layer, Face face) {
  // The top face borders slice 0, and the bottom face borders the last slice.
  const int j = face == Face::kTop ? 0 : layer.nLL - 1;
  // Resistances in series: 1/kg for the gas film plus half the slice thickness over DD*KK.
  return 1 / (1 / layer.kg + layer.dLL[j] / (2 * layer.DD * layer.KK));
}

double InterfaceCoef(const ss_type& top, const ss_type& bottom) {
  const double gt = top.DD / (top.dLL[top.nLL - 1] / 2);
  const double gb = bottom.DD / (bottom.dLL[0] / 2);
  // The two half-slice conductances in series, with the bottom's resistance weighted by
  // KK(top)/KK(bottom).
  return 1 / (1 / gt + (top.KK / bottom.KK) / gb);
}

SlabCoefficients PrepareSlab(const ss_type& layer) {
  SlabCoefficients c;
  c.first = layer.eqx - 1;
  // Clamping keeps n within dLL's size and makes a negative nLL give 0 slices.
  c.n = std::clamp(layer.nLL, 0, static_cast<int>(layer.dLL.size()));
  c.inner.assign(c.n, 0);
  c.perVolume.assign(c.n, 0);
  const auto& d = layer.dLL;
  for (int k = 0; k < c.n; ++k) {
    c.perVolume[k] = 1 / (layer.A0 * d[k]);
    if (k + 1 < c.n) c.inner[k] = layer.A0 * layer.DD / ((d[k] + d[k + 1]) / 2);
  }
  c.invKK = 1 / layer.KK;
  c.topTransfer = layer.A0 * SlabSurfaceCoef(layer, Face::kTop);
  c.bottomTransfer = layer.A0 * SlabSurfaceCoef(layer, Face::kBottom);
  c.topExposed = layer.Attr.top_exposed;
  c.bottomExposed = layer.Attr.bottom_exposed;
  return c;
}

DoubleSlabCoefficients PrepareDoubleSlab(const x2_type& pair) {
  DoubleSlabCoefficients c;
  c.top = PrepareSlab(pair.L_top);
  c.bottom = PrepareSlab(pair.L_bottom);
  c.interfaceTransfer = pair.L_top.A0 * InterfaceCoef(pair.L_top, pair.L_bottom);
  c.partitionRatio = pair.L_top.KK / pair.L_bottom.KK;
  return c;
}

}  // namespace corvane
