#pragma once

// The compiled model: every parameter of the room and its components as
// numbers, with the numbering of the state variables. Variable numbers start at
// 1 (the room air); variable i is held in y[i - 1].

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// Members of a layer's kind, stored as bits 1 .. 6 of KD_kind.
enum LayerKind : std::uint8_t {
  kKindSource = 1 << 1,
  kKindSink = 1 << 2,
  kKindEncapsulant = 1 << 3,
  kKindSingle = 1 << 4,
  kKindTop = 1 << 5,
  kKindBottom = 1 << 6,
};

inline constexpr int kSlicesPerLayer = 10;
inline constexpr int kMaxShells = 5;

// Ventilation-change table: periods with start, end and rate.
struct NN_type {
  std::array<double, 5> t1{};  // start time of each period, h
  std::array<double, 5> t2{};  // end time, h
  std::array<double, 5> Nt{};  // ventilation rate during the period, 1/h
  int nCount = 0;              // periods in use; 0 in constant mode
};

// Exposure and slicing of a layer.
struct attr_t {
  bool top_exposed = false;
  bool bottom_exposed = false;
  bool FixedLayers = true;
  int SliceMode = 0;  // 12, 13, 14, 32, 33 or 34
};

// One diffusional material layer: a single layer or one layer of a double layer.
struct ss_type {
  std::string name;
  std::uint8_t KD_kind = 0;
  int col_X = 0;  // column in Grid_KD or Grid_SK1
  double A0 = 0;  // area, m2
  double L0 = 0;  // thickness, m
  double KK = 0;  // solid/air partition coefficient
  double DD = 0;  // solid-phase diffusion coefficient, m2/h
  double kg = 0;  // gas-phase mass-transfer coefficient, m/h
  int nLL = kSlicesPerLayer;
  std::vector<double> dLL = std::vector<double>(kSlicesPerLayer);  // slice thicknesses, m;
                                                                   // slice 0 at the top
  attr_t Attr;
  double t_stop = -1;  // removal (or encapsulation) time, h; -1 never
  int eqx = 0;         // variable of slice 0; slice k is eqx + k

  bool is(std::uint8_t member) const { return (KD_kind & member) != 0; }
};

// A double layer: the top layer faces the room.
struct x2_type {
  ss_type L_top;
  ss_type L_bottom;
};

// A non-diffusional (empirical) source.
struct src0_t {
  std::string name;
  int srcType = 0;
  std::array<double, 3> p{};  // parameters; 1e10 for a cell that was not a number
};

// A Langmuir or Freundlich surface sink.
struct sink2_t {
  std::string name;
  char SinkType = 0;  // 'L' or 'F'; any other character makes the sink inert
  int col_x = 0;      // column in Grid_SK2
  double S0 = 0;      // surface area, m2
  double ka = 0;      // Langmuir ka (m/h) or Freundlich fa
  double kd = 0;      // Langmuir kd (1/h) or Freundlich fd
  double M0 = 0;      // initial surface concentration, ug/m2
  double na = 0;      // Freundlich alpha
  double nd = 0;      // Freundlich beta
  int eqx = 0;        // the surface concentration, ug/m2
};

// Settled dust type I: porous particles in concentric shells, shell 0 outermost.
struct ball_t1 {
  std::string name;
  double diameter = 0;  // micron
  double r0 = 0;        // radius, m
  double KK = 0;
  double DD = 0;                            // m2/h
  double kg = 0;                            // m/h
  std::array<double, kMaxShells> dDL{};     // shell thicknesses, m
  int nDL = 0;                              // 1, 2, 3 or 5 shells
  std::array<double, kMaxShells + 1> rr{};  // outer radius of each shell, then 0
  double density = 0;                       // g/cm3
  double C0 = 0;                            // initial content, ug/g
  double nn0 = 0;                           // number of particles
  int eqx = 0;                              // variable of shell 0
};

// Settled dust type II: particles that adsorb on their surface.
struct ball_t2 {
  std::string name;
  char model_type = 0;  // 'L' or 'F'
  double diameter = 0;
  double r0 = 0;
  double ka = 0;
  double kd = 0;
  double M0 = 0;  // initial content, ug/g
  double alpha = 0;
  double beta = 0;
  double density = 0;
  double nn0 = 0;
  int eqx = 0;  // surface concentration, ug/m2
};

// Airborne PM type I: porous particles.
struct AirBall_t1 {
  std::string name;
  double diameter = 0;
  int origin = 0;  // 0 constant source, 1 pulse
  double r0 = 0;
  double KK = 0;
  double DD = 0;
  double kg = 0;
  std::array<double, kMaxShells> dDL{};
  int nDL = 0;  // 1, 2 or 5 shells
  std::array<double, kMaxShells + 1> rr{};
  double density = 0;
  double C0_svoc = 0;  // initial content, ug/g
  double C0_n = 0;     // number concentration, #/m3
  double k_depo = 0;   // 1/h
  double t_pulse = 0;  // h; 0 for a constant source
  int eqx = 0;
};

// Airborne PM type II: surface-adsorbing particles.
struct AirBall_t2 {
  std::string name;
  char model_type = 0;
  double diameter = 0;
  int origin = 0;
  double r0 = 0;
  double ka = 0;
  double kd = 0;
  double density = 0;
  double C0_w = 0;  // initial content, ug/g
  double C0_n = 0;
  double k_depo = 0;
  double t_pulse = 0;
  double alpha = 0;
  double beta = 0;
  int eqx = 0;  // surface concentration, ug/m2
};

// Airborne PM type III: a liquid film on a solid core.
struct AirBall_t3 {
  std::string name;
  int origin = 0;
  double diameter0 = 0;  // particle diameter, micron
  double diameter1 = 0;  // core diameter, micron
  double r0 = 0;
  double r1 = 0;
  double KL = 0;  // liquid/air partition coefficient
  double DL = 0;  // liquid-phase diffusion coefficient, m2/h
  double kg = 0;
  double d_liq = 0;   // g/cm3
  double d_core = 0;  // g/cm3
  double C0_w = 0;
  double C0_n = 0;
  double k_depo = 0;
  double t_pulse = 0;
  int eqx = 0;  // concentration in the film, ug/m3
};

struct model_t {
  int dim = 0;    // number of state variables
  double V0 = 0;  // room volume, m3
  double N0 = 0;  // base ventilation rate, 1/h
  double Q0 = 0;  // base ventilation flow, m3/h
  int Ach_mode = 0;
  NN_type N_Table;
  std::vector<src0_t> SRC0;
  std::vector<ss_type> SRC_KD;   // single layers: sources, then sinks
  std::vector<x2_type> SRC_KD2;  // double layers: sources, then sinks
  std::vector<sink2_t> Sink_2;
  std::vector<ball_t1> dust1;
  std::vector<ball_t2> dust2;
  std::vector<AirBall_t1> APM1;
  std::vector<AirBall_t2> APM2;
  std::vector<AirBall_t3> APM3;
  double t1 = 0;  // duration, h
  double dt = 0;  // interval between output points, h
  int Np = 0;     // number of output points

  int nSrc0() const { return static_cast<int>(SRC0.size()); }
  int nSrcKD() const { return static_cast<int>(SRC_KD.size()); }
  int nSrcKD2() const { return static_cast<int>(SRC_KD2.size()); }
  int nSink2() const { return static_cast<int>(Sink_2.size()); }
  int nDust1() const { return static_cast<int>(dust1.size()); }
  int nDust2() const { return static_cast<int>(dust2.size()); }
  int nAPM1() const { return static_cast<int>(APM1.size()); }
  int nAPM2() const { return static_cast<int>(APM2.size()); }
  int nAPM3() const { return static_cast<int>(APM3.size()); }
};

// The state vector: variable i in entry i - 1.
using y_type = std::vector<double>;

// The chosen output data types, one bit per option number 0 .. 15.
using OutputOptionSet = std::bitset<16>;
inline constexpr int kMassFluxOption = 12;
// Options 13 to 15 are reserved: a model may hold them, and they select nothing.
inline constexpr int kLastOutputOption = 15;
// What the mass fluxes mean, in two lines, for the window's hints.
inline constexpr const char* kFluxSignConvention[] = {
    "Mass fluxes are per m2 of each component's exchanging surface:",
    "positive from the component into the room air, negative into the component."};

// What a compile produces: the model, its initial state and the output choice.
struct CompiledModel {
  model_t model;
  y_type y;
  OutputOptionSet outputOptions;
};

}  // namespace corvane
