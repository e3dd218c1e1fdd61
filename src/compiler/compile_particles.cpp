// Settled dust and airborne particles: classes of identical spheres. Porous
// particles get one state variable per shell, the others one each.
#include "common/text_encoding.h"
#include "compiler/compile_steps.h"
#include "compiler/particle_geometry.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

// The sorption model ("L" or "F"): the first character of the cell.
char SorptionModel(const ComponentTable& table, int column, int row, CompileContext& context) {
  const std::string& text = Cell(table, column, row);
  // Only a blank cell is refused. The emptiness test uses the trimmed text, but the returned
  // character is the untrimmed first one.
  if (Trim(text).empty()) context.fault(table, column, row, "the sorption model is empty");
  return text.empty() ? 0 : text.front();
}

// Release mode: 0 constant ("C..."), 1 pulse ("P...").
int ReleaseMode(const ComponentTable& table, int column, int row, CompileContext& context) {
  const std::string& text = Cell(table, column, row);
  // Only the first character decides: "Pulse" gives 1 and "Constant" 0. Anything else records a
  // fault and reads as 0.
  if (text.starts_with('P')) return 1;
  if (!text.starts_with('C'))
    context.fault(table, column, row,
                  "\"" + text + "\" is neither a constant (C) nor a pulse (P) release");
  return 0;
}

// The pulse-release time; 0 for "n.a." (a constant source).
double PulseTime(const ComponentTable& table, int column, int row, CompileContext& context) {
  // "n.a." gives 0 with no fault; any other text must be a number.
  return Cell(table, column, row) == kNotApplicableText ? 0 : context.number(table, column, row);
}

// Shells of a porous particle, each starting at the same concentration.
template <typename Particle>
void AllocateShells(Particle& particle, int shells, double content, CompileContext& context) {
  // nDL is set before ShellGeometry, which takes r0 and the shell count and writes dDL and rr.
  particle.nDL = shells;
  ShellGeometry(particle.r0, shells, particle.dDL, particle.rr);
  // Every shell starts at the same volume concentration converted from the content. The shells
  // take consecutive variables, and eqx holds the first.
  double start = ContentToVolumeConcentration(particle.density, particle.r0, content);
  for (int shell = 0; shell < shells; ++shell) {
    int variable = context.allocate(start);
    if (shell == 0) particle.eqx = variable;
  }
}

}  // namespace

void CompileDust1(const ComponentTable& table, CompileContext& context) {
  for (int c = 1; c < table.c_avail; ++c) {
    // Each column after column 0 becomes one dust class. The record is added before any cell is
    // read, so a bad cell still leaves one record per column.
    ball_t1& dust = context.model().dust1.emplace_back();
    dust.name = table.name(c);
    dust.diameter = context.number(table, c, Dust1Rows::Diameter);
    // r0 must be set before AllocateShells, which uses it for the geometry and the starting
    // concentration.
    dust.r0 = RadiusOf(dust.diameter);
    dust.KK = context.number(table, c, Dust1Rows::Partition);
    dust.DD = context.number(table, c, Dust1Rows::Diffusion);
    dust.kg = context.number(table, c, Dust1Rows::MassTransfer);
    dust.C0 = context.number(table, c, Dust1Rows::Initial);
    dust.density = context.number(table, c, Dust1Rows::Density);
    dust.nn0 = context.number(table, c, Dust1Rows::Number);
    // The shell count comes from the diameter, and C0 is treated as the content that is converted
    // per shell.
    AllocateShells(dust, DustShellCount(dust.diameter), dust.C0, context);
  }
}

void CompileDust2(const ComponentTable& table, CompileContext& context) {
  for (int c = 1; c < table.c_avail; ++c) {
    ball_t2& dust = context.model().dust2.emplace_back();
    dust.name = table.name(c);
    dust.model_type = SorptionModel(table, c, Dust2Rows::Model, context);
    dust.diameter = context.number(table, c, Dust2Rows::Diameter);
    dust.r0 = RadiusOf(dust.diameter);
    dust.ka = context.number(table, c, Dust2Rows::Adsorption);
    dust.kd = context.number(table, c, Dust2Rows::Desorption);
    dust.M0 = context.number(table, c, Dust2Rows::Initial);
    dust.density = context.number(table, c, Dust2Rows::Density);
    // One variable per class: the surface concentration converted from the content M0. This needs
    // density and r0, so both are read before it.
    dust.eqx = context.allocate(ContentToSurfaceConcentration(dust.density, dust.r0, dust.M0));
    dust.nn0 = context.number(table, c, Dust2Rows::Number);
    // Only 'F' reads the Alpha and Beta rows. Any other letter, such as "L", leaves alpha and beta
    // as emplace_back made them, and their cells need not be numbers.
    if (dust.model_type == 'F') {
      dust.alpha = context.number(table, c, Dust2Rows::Alpha);
      dust.beta = context.number(table, c, Dust2Rows::Beta);
    }
  }
}

void CompileAPM1(const ComponentTable& table, CompileContext& context) {
  for (int c = 1; c < table.c_avail; ++c) {
    AirBall_t1& pm = context.model().APM1.emplace_back();
    pm.name = table.name(c);
    // 1 for a pulse and 0 for a constant release; t_pulse below is 0 when its cell is "n.a.".
    pm.origin = ReleaseMode(table, c, APM1Rows::Release, context);
    pm.diameter = context.number(table, c, APM1Rows::Diameter);
    pm.r0 = RadiusOf(pm.diameter);
    pm.C0_n = context.number(table, c, APM1Rows::NumberConcentration);
    pm.C0_svoc = context.number(table, c, APM1Rows::Initial);
    pm.KK = context.number(table, c, APM1Rows::Partition);
    pm.DD = context.number(table, c, APM1Rows::Diffusion);
    pm.density = context.number(table, c, APM1Rows::Density);
    pm.kg = context.number(table, c, APM1Rows::MassTransfer);
    pm.k_depo = context.number(table, c, APM1Rows::Deposition);
    pm.t_pulse = PulseTime(table, c, APM1Rows::PulseTime, context);
    // Porous like the dust in CompileDust1, but the shell count comes from PMShellCount, and the
    // starting content is C0_svoc.
    AllocateShells(pm, PMShellCount(pm.diameter), pm.C0_svoc, context);
  }
}

void CompileAPM2(const ComponentTable& table, CompileContext& context) {
  for (int c = 1; c < table.c_avail; ++c) {
    AirBall_t2& pm = context.model().APM2.emplace_back();
    pm.name = table.name(c);
    pm.model_type = SorptionModel(table, c, APM2Rows::Model, context);
    pm.origin = ReleaseMode(table, c, APM2Rows::Release, context);
    pm.diameter = context.number(table, c, APM2Rows::Diameter);
    pm.r0 = RadiusOf(pm.diameter);
    pm.C0_n = context.number(table, c, APM2Rows::NumberConcentration);
    pm.C0_w = context.number(table, c, APM2Rows::Initial);
    pm.ka = context.number(table, c, APM2Rows::Adsorption);
    pm.kd = context.number(table, c, APM2Rows::Desorption);
    pm.density = context.number(table, c, APM2Rows::Density);
    pm.k_depo = context.number(table, c, APM2Rows::Deposition);
    pm.t_pulse = PulseTime(table, c, APM2Rows::PulseTime, context);
    if (pm.model_type == 'F') {
      pm.alpha = context.number(table, c, APM2Rows::Alpha);
      pm.beta = context.number(table, c, APM2Rows::Beta);
    }
    // One variable: the surface concentration converted from C0_w, using the density and r0 read
    // above.
    pm.eqx = context.allocate(ContentToSurfaceConcentration(pm.density, pm.r0, pm.C0_w));
  }
}

void CompileAPM3(const ComponentTable& table, CompileContext& context) {
  for (int c = 1; c < table.c_avail; ++c) {
    AirBall_t3& pm = context.model().APM3.emplace_back();
    pm.name = table.name(c);
    pm.origin = ReleaseMode(table, c, APM3Rows::Release, context);
    pm.diameter0 = context.number(table, c, APM3Rows::Diameter);
    // Two diameters, the outer one (diameter0, r0) and the core (diameter1, r1), both turned into
    // radii by RadiusOf.
    pm.r0 = RadiusOf(pm.diameter0);
    pm.diameter1 = context.number(table, c, APM3Rows::CoreDiameter);
    pm.r1 = RadiusOf(pm.diameter1);
    pm.C0_n = context.number(table, c, APM3Rows::NumberConcentration);
    pm.C0_w = context.number(table, c, APM3Rows::Initial);
    pm.KL = context.number(table, c, APM3Rows::Partition);
    pm.DL = context.number(table, c, APM3Rows::Diffusion);
    pm.d_liq = context.number(table, c, APM3Rows::FilmDensity);
    pm.d_core = context.number(table, c, APM3Rows::CoreDensity);
    pm.kg = context.number(table, c, APM3Rows::MassTransfer);
    pm.k_depo = context.number(table, c, APM3Rows::Deposition);
    pm.t_pulse = PulseTime(table, c, APM3Rows::PulseTime, context);
    // One variable: the film concentration, converted from C0_w using the core and film densities
    // and the core and outer radii.
    pm.eqx =
        context.allocate(ContentToFilmConcentration(pm.d_core, pm.d_liq, pm.r1, pm.r0, pm.C0_w));
  }
}

}  // namespace corvane
