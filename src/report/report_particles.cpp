// Settled dust and airborne particles in the report.
#include "report/report_components.h"

namespace corvane {
namespace {

template <typename Particle>
void Shells(const Particle& particle, ReportLines& report) {
  report.labelled("MSS: Number of hollow spheres = ", std::to_string(particle.nDL));
  report.labelled("Outer radius of each hollow sphere (m) = ", "");
  for (int k = 0; k < particle.nDL; ++k)
    report.labelled("     R[" + std::to_string(k) + "] = ", G(particle.rr[k], 5));
}

template <typename Particle>
void RateConstants(const Particle& particle, bool freundlich, ReportLines& report) {
  if (freundlich) {
    report.labelled("Adsorption rate constant (fa) = ", G(particle.ka, 4));
    report.labelled("Desorption rate constant (fd) = ", G(particle.kd, 4));
  } else {
    report.labelled("Adsorption rate constant (ka) = ", G(particle.ka, 4), " (m/h)");
    report.labelled("Desorption rate constant (kd) = ", G(particle.kd, 4), " (1/h)");
  }
}

const char* SorptionName(char modelType) {
  return modelType == 'F' ? "Freundlich" : "Langmuir";
}
const char* SourceMode(int origin) {
  return origin == 1 ? "Pulse" : "Constant";
}

void Dust1(const CompiledModel& compiled, ReportLines& report) {
  if (compiled.model.dust1.empty()) return;
  report.line();
  report.line("SETTLED DUST (Type I: Porous)");
  report.line();
  int item = 0;
  for (const ball_t1& dust : compiled.model.dust1) {
    report.item(++item);
    report.labelled("Dust name = ", dust.name);
    report.labelled("Dust diameter = ", G(dust.diameter, 4), " (micron)");
    report.labelled("Particle-air partition coef. = ", G(dust.KK, 4), " (-)");
    report.labelled("Particle-phase diffusion coef. = ", G(dust.DD, 4), " (m2/h)");
    report.labelled("Gas-phase mass transfer coef. = ", G(dust.kg, 4), " (m/h)");
    report.labelled("Initial concentration in dust = ", G(dust.C0, 4), " (ug/g)");
    report.labelled("Initial concentration in dust = ", G(compiled.y[dust.eqx - 1], 4), " (ug/m3)");
    report.labelled("Dust density = ", G1(dust.density, 5), " (g/cm3)");
    report.labelled("Number of dust particles = ", E(dust.nn0, 3));
    Shells(dust, report);
    report.line();
  }
}

void Dust2(const CompiledModel& compiled, ReportLines& report) {
  if (compiled.model.dust2.empty()) return;
  report.line("SETTLED DUST (Type II: Surface adsorption)");
  report.line();
  int item = 0;
  for (const ball_t2& dust : compiled.model.dust2) {
    bool freundlich = dust.model_type == 'F';
    report.item(++item);
    report.labelled("Dust name = ", dust.name);
    report.labelled("Surface adsorption model = ", SorptionName(dust.model_type));
    report.labelled("Dust diameter = ", G(dust.diameter, 4), " (micron)");
    RateConstants(dust, freundlich, report);
    if (freundlich) {
      report.labelled("Freundlich adsorption index (alpha) = ", G(dust.alpha, 4));
      report.labelled("Freundlich desorption index (beta) = ", G(dust.beta, 4));
    }
    report.labelled("Initial concentration in dust = ", G(dust.M0, 4), " (ug/g)");
    report.labelled("Initial concentration on dust surface = ", G(compiled.y[dust.eqx - 1], 4),
                    " (ug/m2)");
    report.labelled("Dust density = ", G(dust.density, 3), " (g/cm3)");
    report.labelled("Number of dust particles = ", E(dust.nn0, 3));
    report.line();
  }
}

void APM1(const CompiledModel& compiled, ReportLines& report) {
  if (compiled.model.APM1.empty()) return;
  report.line();
  report.line("AIRBORNE PARTICULATE MATTER (Type I: Porous)");
  report.line();
  int item = 0;
  for (const AirBall_t1& pm : compiled.model.APM1) {
    bool pulse = pm.origin == 1;
    report.item(++item);
    report.labelled("PM name = ", pm.name);
    report.labelled("PM source mode = ", SourceMode(pm.origin));
    if (pulse) report.labelled("PM pulse-release time = ", G(pm.t_pulse, 4), " (h)");
    report.labelled("PM diameter = ", G(pm.diameter, 4), " (micron)");
    report.labelled("Particle-air partition coef. = ", G(pm.KK, 4), " (-)");
    report.labelled("Particle-phase diffusion coef. = ", G(pm.DD, 4), " (m2/h)");
    report.labelled("Gas-phase mass transfer coef. = ", G(pm.kg, 4), " (m/h)");
    report.labelled("Initial concentration in PM = ", G(pm.C0_svoc, 4), " (ug/g)");
    report.labelled("Initial concentration in PM = ", G(compiled.y[pm.eqx - 1], 4), " (ug/m3)");
    report.labelled("PM density = ", G1(pm.density, 5), " (g/mL)");
    report.line(PadTo("Number concentration ", 35) + (pulse ? "(pulse) = " : "(steady) = ") +
                E(pm.C0_n, 3) + " (#/m3)");
    Shells(pm, report);
    report.line();
  }
}

void APM2(const CompiledModel& compiled, ReportLines& report) {
  if (!compiled.model.APM2.empty()) {
    report.line();
    report.line("AIRBORNE PARTICULATE MATTER (Type II: Surface adsorption)");
    report.line();
  }
  int item = 0;
  for (const AirBall_t2& pm : compiled.model.APM2) {
    bool freundlich = pm.model_type == 'F';
    bool pulse = pm.origin == 1;
    report.item(++item);
    report.labelled("PM name = ", pm.name);
    report.labelled("Surface adsorption model = ", SorptionName(pm.model_type));
    report.labelled("PM source mode = ", SourceMode(pm.origin));
    report.labelled("PM diameter = ", G(pm.diameter, 4), " (micron)");
    report.labelled(std::string("Number concentration ") + (pulse ? "(pulse) = " : "(constant) = "),
                    G(pm.C0_n, 4), " (#/m3)");
    report.labelled("Initial SVOC content in PM = ", G(pm.C0_w, 4), " (ug/g)");
    report.labelled("Initial SVOC content in PM = ", G(compiled.y[pm.eqx - 1], 4), " (ug/m2)");
    RateConstants(pm, freundlich, report);
    report.labelled("Particle density = ", G1(pm.density, 5), " (g/cm3)");
    report.labelled("Deposition rate constant = ", G1(pm.k_depo, 5), " (1/h)");
    if (pulse) report.labelled("PM pulse-release time (h) = ", G1(pm.t_pulse, 5), " (h)");
    if (freundlich) {
      report.labelled("alpha = ", G1(pm.alpha, 5));
      report.labelled("beta = ", G1(pm.beta, 5));
    }
    report.line("  ");
  }
  report.line();
}

void APM3(const CompiledModel& compiled, ReportLines& report) {
  if (!compiled.model.APM3.empty()) {
    report.line();
    report.line("AIRBORNE PARTICULATE MATTER (Type III: solid core w/ liquid film)");
    report.line();
  }
  int item = 0;
  for (const AirBall_t3& pm : compiled.model.APM3) {
    bool pulse = pm.origin == 1;
    report.item(++item);
    report.labelled("PM name = ", pm.name);
    report.labelled("PM source mode = ", SourceMode(pm.origin));
    report.labelled("PM diameter = ", G(pm.diameter0, 4), " (micron)");
    report.labelled("Core diameter = ", G(pm.diameter1, 4), " (micron)");
    report.labelled(std::string("Number concentration ") + (pulse ? "(pulse) = " : "(steady) = "),
                    G(pm.C0_n, 4), " (#/m3)");
    report.labelled("Initial SVOC content in PM = ", G(pm.C0_w, 4), " (ug/g)");
    report.labelled("Initial SVOC content in liquid film = ", G(compiled.y[pm.eqx - 1], 4),
                    " (ug/m3)");
    report.labelled("Liquid-air partition coef. = ", G(pm.KL, 4), " (-)");
    report.labelled("Liquid-phase diffusion coef. = ", G(pm.DL, 4), " (m2/h)");
    report.labelled("Density of liquid film = ", G1(pm.d_liq, 5), " (g/cm3)");
    report.labelled("Density of solid core = ", G1(pm.d_core, 5), " (g/cm3)");
    report.labelled("Gas-phase mass transfer coef. = ", G1(pm.kg, 5), " (m/h)");
    report.labelled("Deposition rate constant = ", G1(pm.k_depo, 5), " (1/h)");
    if (pulse) report.labelled("PM pulse-releae time = ", G1(pm.t_pulse, 5), " (h)");
    report.line(" ");
  }
  report.line();
}

}  // namespace

void ReportDust(const CompiledModel& compiled, ReportLines& report) {
  Dust1(compiled, report);
  Dust2(compiled, report);
}

void ReportParticles(const CompiledModel& compiled, ReportLines& report) {
  APM1(compiled, report);
  APM2(compiled, report);
  APM3(compiled, report);
}

}  // namespace corvane
