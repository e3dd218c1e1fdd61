// Analytic (eigenfunction series) solution for one slab of building material exchanging a
// semi-volatile compound with the air of a ventilated, well-mixed room. It serves as the
// reference against which the layer discretisation is tested.
#pragma once

namespace corvane {

// One slab in a ventilated room with clean inflow; units m, h, ug. Only the top face is
// exposed to the air, the bottom face is sealed.
struct SlabRoom {
  double V;   // room volume, m3
  double N;   // ventilation rate, 1/h
  double A;   // exposed slab area, m2
  double L;   // slab thickness, m
  double D;   // diffusion coefficient in the slab, m2/h
  double K;   // material/air partition coefficient, -
  double kg;  // gas-side mass-transfer coefficient, m/h; <= 0 or infinity means C(0,t) = K Ca(t)
  double C0;  // initial uniform slab concentration, ug/m3 (the air starts clean)
  double S;   // constant source emitting into the room air, ug/h
};

// The functions below evaluate the series to a relative accuracy of about 1e-10 at t > 0 h.
// They throw std::invalid_argument for a non-positive V, N, A, L, D or K or for t <= 0.

// Air concentration Ca(t), ug/m3.
double AnalyticAirConcentration(const SlabRoom& room, double t);

// Slab concentration averaged over the thickness, ug/m3.
double AnalyticSlabAverageConcentration(const SlabRoom& room, double t);

// Rate A*J(t) at which the slab releases the compound into the air, ug/h (negative while the
// slab takes it up).
double AnalyticSlabEmissionRate(const SlabRoom& room, double t);

}  // namespace corvane
