#pragma once

// Small compiled models built by hand for the engine and output tests: the
// records are filled as the compiler fills them (slices, shells, cell numbers).

#include <cmath>
#include <string>

#include "compiler/model_records.h"

namespace corvane::test {

// A room of volume V0 with ventilation N0 and initial air concentration air0.
inline CompiledModel Room(double V0, double N0, double air0, double duration = 10, int Np = 10) {
  CompiledModel c;
  c.model.V0 = V0;
  c.model.N0 = N0;
  c.model.Q0 = V0 * N0;
  c.model.t1 = duration;
  c.model.Np = Np;
  c.model.dt = duration / Np;
  c.model.dim = 1;
  c.y = {air0};
  c.outputOptions.set(0);
  return c;
}

// Appends `count` state variables starting at `value`; returns the first number.
inline int AddCells(CompiledModel& c, int count, double value) {
  const int first = c.model.dim + 1;
  for (int i = 0; i < count; ++i)
    c.y.push_back(value);
  c.model.dim += count;
  return first;
}

struct LayerParameters {
  std::string name = "Layer";
  double A0 = 10, L0 = 0.002, KK = 1e6, DD = 1e-8, kg = 3.6;
  bool top = true, bottom = false;
  double t_stop = -1;
  double C0 = 0;
};

// A layer sliced with 1 micron slices at its transfer faces.
inline ss_type Layer(const LayerParameters& s, std::uint8_t kind, bool thinTop, bool thinBottom) {
  ss_type layer;
  layer.name = s.name;
  layer.KD_kind = kind;
  layer.A0 = s.A0;
  layer.L0 = s.L0;
  layer.KK = s.KK;
  layer.DD = s.DD;
  layer.kg = s.kg;
  layer.nLL = 10;
  layer.Attr.top_exposed = s.top;
  layer.Attr.bottom_exposed = s.bottom;
  layer.t_stop = s.t_stop;
  const double x = 1e-6;
  const int thin = (thinTop ? 1 : 0) + (thinBottom ? 1 : 0);
  for (int k = 0; k < 10; ++k)
    layer.dLL[k] = (s.L0 - thin * x) / (10 - thin);
  if (thinTop) layer.dLL[0] = x;
  if (thinBottom) layer.dLL[9] = x;
  return layer;
}

inline ss_type& AddSingleLayer(CompiledModel& c, const LayerParameters& s, bool sink = false) {
  const bool both = s.top == s.bottom;
  ss_type layer =
      Layer(s, (sink ? kKindSink : kKindSource) | kKindSingle, s.top || both, s.bottom || both);
  layer.col_X = c.model.nSrcKD() + 1;
  layer.eqx = AddCells(c, 10, s.C0);
  c.model.SRC_KD.push_back(layer);
  return c.model.SRC_KD.back();
}

inline x2_type& AddDoubleLayer(CompiledModel& c, const LayerParameters& top,
                               const LayerParameters& bottom, bool encapsulant = false) {
  x2_type pair;
  pair.L_top =
      Layer(top, kKindSource | kKindTop | (encapsulant ? kKindEncapsulant : 0), top.top, true);
  pair.L_bottom = Layer(bottom, kKindSource | kKindBottom, true, bottom.bottom);
  pair.L_top.eqx = AddCells(c, 10, top.C0);
  pair.L_bottom.eqx = AddCells(c, 10, bottom.C0);
  c.model.SRC_KD2.push_back(pair);
  return c.model.SRC_KD2.back();
}

inline src0_t& AddSource(CompiledModel& c, int type, double p0, double p1, double p2 = 1e10) {
  c.model.SRC0.push_back({"Source " + std::to_string(c.model.nSrc0() + 1), type, {p0, p1, p2}});
  return c.model.SRC0.back();
}

inline sink2_t& AddSink(CompiledModel& c, char type, double S0, double ka, double kd, double M0 = 0,
                        double alpha = 1, double beta = 1) {
  sink2_t sink;
  sink.name = std::string("Sink ") + type;
  sink.SinkType = type;
  sink.col_x = c.model.nSink2() + 1;
  sink.S0 = S0;
  sink.ka = ka;
  sink.kd = kd;
  sink.M0 = M0;
  if (type == 'F') {
    sink.na = alpha;
    sink.nd = beta;
  }
  sink.eqx = AddCells(c, 1, M0);
  c.model.Sink_2.push_back(sink);
  return c.model.Sink_2.back();
}

// Shell geometry: shell 0 is 0.1 micron when there is more than one shell.
template <typename Porous>
void Shells(Porous& p, int k) {
  p.nDL = k;
  p.rr = {};
  p.dDL = {};
  if (k == 1) {
    p.dDL[0] = p.r0;
  } else if (k == 2) {
    p.dDL[0] = 1e-7;
    p.dDL[1] = p.r0 - 1e-7;
  } else {
    p.dDL[0] = 1e-7;
    p.dDL[1] = (p.r0 - 1e-7) / ((1 << (k - 1)) - 1);
    for (int i = 2; i < k; ++i)
      p.dDL[i] = 2 * p.dDL[i - 1];
  }
  p.rr[0] = p.r0;
  for (int i = 1; i < k; ++i)
    p.rr[i] = p.rr[i - 1] - p.dDL[i - 1];
  p.rr[k] = 0;
}

inline int DustShellCount(double diameter) {
  return diameter <= 0.25 ? 1 : diameter <= 1 ? 2 : diameter <= 5 ? 3 : 5;
}
inline int AirborneShellCount(double diameter) {
  return diameter <= 0.25 ? 1 : diameter <= 5 ? 2 : 5;
}

inline ball_t1& AddDust1(CompiledModel& c, double diameter, double nn0, double contentUgPerG = 0,
                         double KK = 1e9, double DD = 1e-10, double density = 1.5) {
  ball_t1 d;
  d.name = "Dust I " + std::to_string(c.model.nDust1() + 1);
  d.diameter = diameter;
  d.r0 = diameter / 2 * 1e-6;
  d.KK = KK;
  d.DD = DD;
  d.kg = 3.6;
  d.density = density;
  d.C0 = contentUgPerG;
  d.nn0 = nn0;
  Shells(d, DustShellCount(diameter));
  d.eqx = AddCells(c, d.nDL, contentUgPerG * density * 1e6);
  c.model.dust1.push_back(d);
  return c.model.dust1.back();
}

inline ball_t2& AddDust2(CompiledModel& c, char type, double diameter, double nn0, double ka,
                         double kd, double M0 = 0, double alpha = 1, double beta = 1) {
  ball_t2 d;
  d.name = std::string("Dust II ") + type;
  d.model_type = type;
  d.diameter = diameter;
  d.r0 = diameter / 2 * 1e-6;
  d.ka = ka;
  d.kd = kd;
  d.M0 = 0;
  d.alpha = alpha;
  d.beta = beta;
  d.density = 1.2;
  d.nn0 = nn0;
  d.eqx = AddCells(c, 1, M0);
  c.model.dust2.push_back(d);
  return c.model.dust2.back();
}

inline AirBall_t1& AddAirborne1(CompiledModel& c, double diameter, double C0_n, int origin = 0,
                                double t_pulse = 0, double KK = 1e9, double DD = 1e-10) {
  AirBall_t1 p;
  p.name = "PM I " + std::to_string(c.model.nAPM1() + 1);
  p.diameter = diameter;
  p.origin = origin;
  p.r0 = diameter / 2 * 1e-6;
  p.KK = KK;
  p.DD = DD;
  p.kg = 36;
  p.density = 1.0;
  p.C0_n = C0_n;
  p.k_depo = 0.2;
  p.t_pulse = t_pulse;
  Shells(p, AirborneShellCount(diameter));
  p.eqx = AddCells(c, p.nDL, 0);
  c.model.APM1.push_back(p);
  return c.model.APM1.back();
}

inline AirBall_t2& AddAirborne2(CompiledModel& c, char type, double diameter, double C0_n,
                                double ka, double kd, int origin = 0, double t_pulse = 0) {
  AirBall_t2 p;
  p.name = std::string("PM II ") + type;
  p.model_type = type;
  p.diameter = diameter;
  p.origin = origin;
  p.r0 = diameter / 2 * 1e-6;
  p.ka = ka;
  p.kd = kd;
  p.density = 1.0;
  p.C0_n = C0_n;
  p.k_depo = 0.2;
  p.t_pulse = t_pulse;
  p.alpha = 0.9;
  p.beta = 1.1;
  p.eqx = AddCells(c, 1, 0);
  c.model.APM2.push_back(p);
  return c.model.APM2.back();
}

inline AirBall_t3& AddAirborne3(CompiledModel& c, double diameter0, double diameter1, double C0_n,
                                int origin = 0, double t_pulse = 0) {
  AirBall_t3 p;
  p.name = "PM III " + std::to_string(c.model.nAPM3() + 1);
  p.origin = origin;
  p.diameter0 = diameter0;
  p.diameter1 = diameter1;
  p.r0 = diameter0 / 2 * 1e-6;
  p.r1 = diameter1 / 2 * 1e-6;
  p.KL = 1e8;
  p.DL = 1e-7;
  p.kg = 36;
  p.d_liq = 0.9;
  p.d_core = 2.0;
  p.C0_n = C0_n;
  p.k_depo = 0.2;
  p.t_pulse = t_pulse;
  p.eqx = AddCells(c, 1, 0);
  c.model.APM3.push_back(p);
  return c.model.APM3.back();
}

// A model with every kind of component (about 100 state variables): two single
// layers (one removed part way), a double layer and an encapsulated one, an
// empirical source, Langmuir and Freundlich sinks, dust of both types and
// airborne classes of all three types.
inline CompiledModel EveryKind(double duration = 100, int Np = 100, bool pulses = true) {
  CompiledModel c = Room(30, 0.5, 0.5, duration, Np);
  AddSingleLayer(c, {.name = "Floor", .A0 = 20, .L0 = 0.002, .KK = 2e8, .DD = 3.6e-10, .C0 = 2e8});
  AddDoubleLayer(
      c, {.name = "Varnish", .A0 = 5, .L0 = 0.0002, .KK = 1e7, .DD = 1e-9},
      {.name = "Board", .A0 = 5, .L0 = 0.015, .KK = 1e7, .DD = 1e-8, .bottom = false, .C0 = 1e7});
  AddDoubleLayer(c, {.name = "Sealant", .A0 = 8, .L0 = 0.0005, .KK = 5e7, .DD = 1e-9},
                 {.name = "Panel",
                  .A0 = 8,
                  .L0 = 0.01,
                  .KK = 5e7,
                  .DD = 1e-8,
                  .top = false,
                  .bottom = true,
                  .C0 = 5e7},
                 true)
      .L_top.t_stop = 40;
  AddSingleLayer(c,
                 {.name = "Wall",
                  .A0 = 40,
                  .L0 = 0.0125,
                  .KK = 5e5,
                  .DD = 3.6e-8,
                  .top = true,
                  .bottom = true},
                 true);
  AddSingleLayer(c, {.name = "Rug", .A0 = 4, .L0 = 0.005, .KK = 1e6, .DD = 1e-7, .t_stop = 30},
                 true);
  AddSource(c, 2, 50, 35);
  AddSink(c, 'L', 10, 0.5, 0.05);
  AddSink(c, 'F', 10, 0.4, 0.05, 0, 0.9, 1.1);
  AddDust1(c, 10, 1e9, 5);
  AddDust1(c, 2, 1e9);
  AddDust1(c, 0.2, 1e9);
  AddDust2(c, 'L', 20, 1e8, 1, 0.1);
  AddDust2(c, 'F', 20, 1e8, 1, 0.1, 0, 0.9, 1.1);
  AddAirborne1(c, 10, 2e5);
  AddAirborne1(c, 2, 1e6, pulses ? 1 : 0, pulses ? 24 : 0);
  AddAirborne1(c, 0.2, 1e7);
  AddAirborne2(c, 'L', 2, 1e6, 1, 0.1);
  AddAirborne2(c, 'F', 2, 1e6, 1, 0.1, pulses ? 1 : 0, pulses ? 12 : 0);
  AddAirborne3(c, 2, 1, 1e6);
  AddAirborne3(c, 1, 0.5, 1e6, pulses ? 1 : 0, pulses ? 6 : 0);
  for (int bit = 0; bit <= 12; ++bit)
    c.outputOptions.set(bit);
  return c;
}

// A room with `layers` single layers of 10 slices, each a chain coupled to the
// air through its top face: three in four are sources, every fourth a sink
// without load. Far beyond what the compiler admits (ten single-layer sources
// and ten sinks); built by hand to show how the stiff solver scales. Areas,
// partition and diffusion coefficients vary, so that no two neighbouring
// layers are copies.
inline CompiledModel ManyLayers(int layers, double duration, int Np) {
  CompiledModel c = Room(30, 0.5, 0, duration, Np);
  for (int k = 0; k < layers; ++k) {
    const bool sink = k % 4 == 3;
    AddSingleLayer(c,
                   {.name = "Layer " + std::to_string(k + 1),
                    .A0 = 0.05 + 0.001 * (k % 50),
                    .KK = 1e6 * (1 + k % 5),
                    .DD = 1e-9 * (1 + k % 7),
                    .C0 = sink ? 0 : 1e7},
                   sink);
  }
  return c;
}

}  // namespace corvane::test
