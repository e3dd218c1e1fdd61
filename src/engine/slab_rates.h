#pragma once

// Diffusion in flat material layers cut into slices, and their exchange with
// the room air through exposed faces and with each other across the interface
// of a double layer. Rates are prepared once per run (geometry and
// coefficients do not change during a run) and then only add to yp.

#include <vector>

#include "compiler/model_records.h"

namespace corvane {

enum class Face { kTop, kBottom };

// Surface coefficient (m/h) of a face: the gas film in series with diffusion
// over half the face's outermost slice.
double SlabSurfaceCoef(const ss_type& layer, Face face);
// Coefficient (m/h) across the interface of a double layer.
double InterfaceCoef(const ss_type& top, const ss_type& bottom);

// The run-time form of one layer.
struct SlabCoefficients {
  int first = 0;                  // index in y of slice 0 (eqx - 1)
  int n = 0;                      // slices
  std::vector<double> inner;      // A0*DD/((d(k) + d(k+1))/2), between slices k and k+1
  std::vector<double> perVolume;  // 1/(A0*d(k)): rate per ug/h into slice k
  double invKK = 0;
  double topTransfer = 0;     // A0*h of the top face
  double bottomTransfer = 0;  // A0*h of the bottom face
  bool topExposed = false;
  bool bottomExposed = false;
};

SlabCoefficients PrepareSlab(const ss_type& layer);

struct DoubleSlabCoefficients {
  SlabCoefficients top;
  SlabCoefficients bottom;
  double interfaceTransfer = 0;  // A0(top)*h_i
  double partitionRatio = 0;     // KK(top)/KK(bottom)
};

DoubleSlabCoefficients PrepareDoubleSlab(const x2_type& pair);

// Diffusion between neighbouring slices.
inline void InnerDiffusion(const SlabCoefficients& c, const double* y, double* yp) {
  const double* C = y + c.first;
  double* dC = yp + c.first;
  for (int k = 0; k + 1 < c.n; ++k) {
    const double F = c.inner[k] * (C[k + 1] - C[k]);
    dC[k] += F * c.perVolume[k];
    dC[k + 1] -= F * c.perVolume[k + 1];
  }
}

// Exchange of one exposed face with the air; F = A0*h*(C(j)/KK - Ca) leaves the
// slice and enters the air.
inline void SurfaceExchange(const SlabCoefficients& c, Face face, const double* y, double* yp,
                            double invV0) {
  const int j = face == Face::kTop ? c.first : c.first + c.n - 1;
  const double transfer = face == Face::kTop ? c.topTransfer : c.bottomTransfer;
  const double F = transfer * (y[j] * c.invKK - y[0]);
  yp[0] += F * invV0;
  yp[j] -= F * c.perVolume[j - c.first];
}

inline void SingleLayerRates(const SlabCoefficients& c, const double* y, double* yp, double invV0) {
  InnerDiffusion(c, y, yp);
  if (c.topExposed) SurfaceExchange(c, Face::kTop, y, yp, invV0);
  if (c.bottomExposed) SurfaceExchange(c, Face::kBottom, y, yp, invV0);
}

// Exchange across the interface, from the bottom layer's first slice into the
// top layer's last slice.
inline void InterfaceExchange(const DoubleSlabCoefficients& c, const double* y, double* yp) {
  const int last = c.top.first + c.top.n - 1;
  const int first = c.bottom.first;
  const double F = c.interfaceTransfer * (y[first] * c.partitionRatio - y[last]);
  yp[last] += F * c.top.perVolume[c.top.n - 1];
  yp[first] -= F * c.bottom.perVolume[0];
}

// A double layer: only the top face of the top layer and the bottom face of
// the bottom layer can face the air.
inline void DoubleLayerRates(const DoubleSlabCoefficients& c, const double* y, double* yp,
                             double invV0) {
  InnerDiffusion(c.top, y, yp);
  InnerDiffusion(c.bottom, y, yp);
  InterfaceExchange(c, y, yp);
  if (c.top.topExposed) SurfaceExchange(c.top, Face::kTop, y, yp, invV0);
  if (c.bottom.bottomExposed) SurfaceExchange(c.bottom, Face::kBottom, y, yp, invV0);
}

}  // namespace corvane
