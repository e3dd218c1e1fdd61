// Sensitivities from the equations solved beside the run, checked against
// central differences of whole runs: every kind of input on models with every
// component type, a step-size study for the differences, and inputs that have
// no derivative refused with a reason.

#include "sensitivity/sensitivity_study.h"
#include "sensitivity/sensitivity_description.h"
#include "compiler/compile.h"
#include "compiler/slicing.h"
#include "sensitivity/perturbed_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "document/model_file.h"
#include "run/run_request.h"
#include "shell/row_labels.h"
#include "support/chamber_fit.h"
#include "support/model_builder.h"
#include "support/slab_cases.h"

namespace corvane {
namespace {

constexpr double kTolerance = 1e-10;  // of the solver, in both kinds of run

ModelDocument Demo(const char* name) {
  ModelDocument document;
  EXPECT_TRUE(LoadRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  EXPECT_TRUE(
      ReadModel(std::filesystem::path(CORVANE_DATA) / "work" / "Demos" / name, document).ok());
  return document;
}

ModelDocument Labelled(ModelDocument document) {
  EXPECT_TRUE(
      ReplaceRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  return document;
}

SolverSettings Stiff() {
  SolverSettings settings;
  settings.solver = Solver::kBdf;
  settings.relativeTolerance = kTolerance;
  return settings;
}

// Both tables of a stiff run with the input at `value`.
std::pair<RecordedTable, RecordedTable> Rows(const ModelDocument& document, const InputName& name,
                                             double value) {
  ModelDocument moved = document;
  FoundInput input;
  EXPECT_TRUE(FindInput(moved, name, input).ok());
  WriteValue(moved, input, value);
  RunRequest request;
  request.source = moved;
  request.solving = Stiff();
  request.keepSeries = true;
  const std::atomic<bool> never{false};
  const RunOutcome outcome = ExecuteRun(request, never);
  EXPECT_TRUE(outcome.ok()) << outcome.status.text();
  return {outcome.series.concentration(), outcome.series.flux()};
}

// The largest difference between two tables of derivatives in a parameter
// of size `value`, as a change of the output by a relative change of the
// parameter, relative to the largest magnitude of each output column.
double WorstColumn(const RecordedTable& outputs, const RecordedTable& exact,
                   const RecordedTable& approximate, double value, std::string* where) {
  double worst = 0;
  for (std::size_t c = 0; c < exact.values.size(); ++c) {
    double scale = 0, error = 0;
    for (std::size_t r = 0; r < exact.values[c].size(); ++r) {
      scale = std::max(scale, std::fabs(outputs.values[c][r]));
      error = std::max(error, std::fabs(exact.values[c][r] - approximate.values[c][r]));
    }
    const double relative = scale > 0 ? error * std::fabs(value) / scale : 0;
    if (relative > worst) {
      worst = relative;
      *where = exact.columns[c].name;
    }
  }
  return worst;
}

RecordedTable CentralDifference(const RecordedTable& up, const RecordedTable& down, double width) {
  RecordedTable d = up;
  for (std::size_t c = 0; c < d.values.size(); ++c)
    for (std::size_t r = 0; r < d.values[c].size(); ++r)
      d.values[c][r] = (up.values[c][r] - down.values[c][r]) / width;
  return d;
}

struct Case {
  const char* title;
  ModelDocument document;
  std::vector<InputName> inputs;
};

std::vector<Case> Cases() {
  ModelDocument chamber = Labelled(test::ChamberModel());
  ModelDocument sink = Labelled(SinkModel());
  ModelDocument dust = Demo("Settled dust and airborne particles.svoc");
  ModelDocument sealed = Demo("Particle board sealed after a month.svoc");
  ModelDocument fragrance = Demo("Fragrance with Langmuir and Freundlich sinks.svoc");
  const char* kd = "Diffusional sources";
  return {
      {"slab and room",
       chamber,
       {{kd, "Board", "Initial concentration"},
        {kd, "Board", "Diffusion coefficient in material"},
        {kd, "Board", "Material/air partition coefficient"},
        {kd, "Board", "Gas-phase mass-transfer coefficient"},
        {kd, "Board", "Thickness"},
        {kd, "Board", "Area"},
        {"Building", "", "Room volume"},
        {"Building", "", "Base ventilation rate"}}},
      {"Langmuir sink",
       sink,
       {{"Sorption(2): Langmuir", "Glass", "Adsorption constant ka (m/h) or fa"},
        {"Sorption(2): Langmuir", "Glass", "Desorption constant kd (1/h) or fd"},
        {"Sorption(2): Langmuir", "Glass", "Surface area"},
        {"Conditions", "", "Initial concentration in air"}}},
      {"dust and airborne particles",
       dust,
       {{"Sources(2): Empirical", "Furnishings", "Parameter 1"},
        {"Dust(1): Permeable", "House dust", "Dust/air partition coefficient"},
        {"Dust(1): Permeable", "House dust", "Diffusion coefficient in dust"},
        {"Dust(1): Permeable", "House dust", "Number of dust particles"},
        {"Dust(2): Langmuir", "Fine dust", "Adsorption constant ka (m/h) or fa"},
        {"Airborne PM (Type I)", "Ambient PM2.5", "Particle/air partition coefficient"},
        {"Airborne PM (Type I)", "Ambient PM2.5", "Number concentration"},
        {"Airborne PM (Type II)", "Cooking soot", "Deposition rate constant"},
        {"Airborne PM (Type III)", "Frying oil mist", "Liquid/air partition coefficient"},
        {"Airborne PM (Type III)", "Frying oil mist", "Diffusion coefficient in liquid film"}}},
      {"sealed double layer",
       sealed,
       {{kd, "Varnish", "Diffusion coefficient in material"},
        {kd, "Varnish", "Material/air partition coefficient"},
        {kd, "Particle board", "Diffusion coefficient in material"},
        {kd, "Particle board", "Initial concentration"}}},
      {"empirical sources and Freundlich sinks",
       fragrance,
       {{"Sources(2): Empirical", "Floor polish", "Parameter 1"},
        {"Sources(2): Empirical", "Floor polish", "Parameter 2"},
        {"Sorption(2): Langmuir", "Sofa and curtains", "Adsorption constant ka (m/h) or fa"},
        {"Sorption(2): Langmuir", "Sofa and curtains", "Freundlich alpha"},
        {"Sorption(2): Langmuir", "Glass and hard surfaces", "Desorption constant kd (1/h) or fd"}}},
  };
}

TEST(Sensitivities, AgreeWithCentralDifferencesOfWholeRuns) {
  for (const Case& c : Cases()) {
    if (c.inputs.empty()) continue;
    SensitivityStudy study;
    const std::atomic<bool> never{false};
    const Status status = StudySensitivities(c.document, c.inputs, Stiff(), never, {}, study);
    ASSERT_TRUE(status.ok()) << c.title << ": " << status.text();
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
      // The step-size study: the difference that comes closest, among
      // steps from truncation-bound to rounding-bound.
      double best = INFINITY;
      std::string where, report;
      for (double h : {1e-2, 1e-3, 1e-4}) {
        const double value = study.values[i];
        const double up = value * (1 + h), down = value * (1 - h);
        const auto [cu, fu] = Rows(c.document, c.inputs[i], up);
        const auto [cd, fd] = Rows(c.document, c.inputs[i], down);
        std::string column;
        const double error =
            std::max(WorstColumn(study.outputs.concentration, study.outputs.concentrationDerivatives[i],
                                 CentralDifference(cu, cd, up - down), value, &column),
                     WorstColumn(study.outputs.flux, study.outputs.fluxDerivatives[i],
                                 CentralDifference(fu, fd, up - down), value, &column));
        char line[160];
        std::snprintf(line, sizeof line, " h %.0e: %.1e (%s)", h, error, column.c_str());
        report += line;
        best = std::min(best, error);
      }
      std::printf("%s / %s:%s\n", c.title, study.inputs[i].c_str(), report.c_str());
      EXPECT_LT(best, 1e-5) << c.title << " / " << study.inputs[i] << report;
    }
  }
}

// On converged layers the sensitivities of the air concentration to the
// slab's diffusion and partition coefficients follow the derivatives of the
// series solution (taken by central differences of it, which is accurate to
// about 1e-10), to 1e-4 of their largest size over the run.
TEST(Sensitivities, OfTheAirToDAndKFollowTheSeriesSolution) {
  const SlabCase& c = kSlabCases[0];
  SolverSettings settings = Stiff();
  settings.layers.kind = LayerResolutionKind::kConverged;
  SensitivityStudy study;
  const std::atomic<bool> never{false};
  const Status status =
      StudySensitivities(Labelled(SlabModel(c.slab, c.hours)),
                         {{"Diffusional sources", "Slab", "Diffusion coefficient in material"},
                          {"Diffusional sources", "Slab", "Material/air partition coefficient"}},
                         settings, never, {}, study);
  ASSERT_TRUE(status.ok()) << status.text();
  double SlabRoom::*const parameters[] = {&SlabRoom::D, &SlabRoom::K};
  for (int i = 0; i < 2; ++i) {
    const RecordedTable& derivative = study.outputs.concentrationDerivatives[i];
    double largest = 0, error = 0;
    for (std::size_t row = 1; row < derivative.times.size(); ++row) {
      const double t = derivative.times[row];
      SlabRoom up = c.slab, down = c.slab;
      const double value = c.slab.*parameters[i], h = 1e-4 * value;
      up.*parameters[i] = value + h;
      down.*parameters[i] = value - h;
      const double exact =
          value * (AnalyticAirConcentration(up, t) - AnalyticAirConcentration(down, t)) / (2 * h);
      largest = std::max(largest, std::fabs(exact));
      error = std::max(error, std::fabs(value * derivative.values[0][row] - exact));
    }
    std::printf("%s: largest p dCa/dp %.4g ug/m3, error %.2g of it, %d slices per layer\n",
                study.inputs[i].c_str(), largest, error / largest,
                study.resolution.slicesPerLayer);
    EXPECT_LT(error, 1e-4 * largest) << study.inputs[i];
  }
}

// The demonstration's description runs. Emission from vinyl is limited by
// the air side (the surface in equilibrium with the air, C0 / K), so the air
// falls in inverse proportion to the vinyl's partition coefficient.
TEST(Sensitivities, TheDemonstrationsDescriptionShowsTheAirSideLimit) {
  SensitivityDescription description;
  const Status read = ReadSensitivityDescription(std::filesystem::path(CORVANE_DATA) / "work" /
                                                     "Demos" /
                                                     "Vinyl flooring and sorbing walls.sensitivity.toml",
                                                 description);
  ASSERT_TRUE(read.ok()) << read.text();
  ModelDocument vinyl;
  ASSERT_TRUE(LoadRowLabels(vinyl, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  ASSERT_TRUE(ReadModel(description.model, vinyl).ok());
  SensitivityStudy study;
  const std::atomic<bool> never{false};
  const Status status =
      StudySensitivities(vinyl, description.inputs, description.solving, never, {}, study);
  ASSERT_TRUE(status.ok()) << status.text();
  const RecordedTable& air = study.outputs.concentration;
  const std::size_t last = air.times.size() - 1;
  EXPECT_NEAR(NormalisedSensitivity(study.outputs.concentrationDerivatives[0].values[0][last],
                                    study.values[0], air.values[0][last]),
              -1, 1e-3);
}

// A diffusion coefficient just below the rule that grades a thick layer's
// slices: the neighbour above it would be sliced the other way, but keeps
// the model's own slicing, so the derivative is taken on the grid that runs.
TEST(Sensitivities, NeighboursKeepTheSlicingOfTheModel) {
  ModelDocument document = Labelled(ValidModel());
  char diffusion[32];
  std::snprintf(diffusion, sizeof diffusion, "%.17g", kRefineDiffusion * (1 - kCentralStep / 2));
  AddComponent(document, TableId::KD, Layer("S", "Slab", "10", "0.005", diffusion));
  const CompileResult base = CompileModel(document);
  ASSERT_TRUE(base.compiled);
  std::vector<FoundInput> inputs(1);
  ASSERT_TRUE(FindInput(document, {"Diffusional sources", "Slab", "Diffusion coefficient in material"},
                        inputs[0])
                  .ok());
  std::vector<ParameterNeighbours> neighbours;
  ASSERT_TRUE(NeighbourModels(document, *base.compiled, inputs, {"D"}, neighbours).ok());
  const ss_type& own = base.compiled->model.SRC_KD[0];
  ss_type unkept = neighbours[0].above.model.SRC_KD[0];
  ASSERT_GT(unkept.DD, kRefineDiffusion);
  EXPECT_NE(ChooseSliceMode(unkept), own.Attr.SliceMode) << "the step crosses the rule";
  for (const CompiledModel* neighbour : {&neighbours[0].above, &neighbours[0].below}) {
    EXPECT_EQ(neighbour->model.SRC_KD[0].Attr.SliceMode, own.Attr.SliceMode);
    EXPECT_EQ(neighbour->model.SRC_KD[0].dLL, own.dLL);
  }
}

// A time at which the model switches has no derivative: the outputs jump
// there. Such an input is refused by name, with nothing run.
TEST(Sensitivities, AnInputThatMovesASwitchTimeIsRefused) {
  const ModelDocument sealed = Demo("Particle board sealed after a month.svoc");
  SensitivityStudy study;
  const std::atomic<bool> never{false};
  const Status status = StudySensitivities(
      sealed, {{"Diffusional sources", "Varnish", "Removal time or encapsulation time"}}, Stiff(),
      never, {}, study);
  EXPECT_NE(status.text().find("\"Varnish: Removal time or encapsulation time\" has no "
                               "sensitivity: it moves a time at which the model switches"),
            std::string::npos)
      << status.text();
  SolverSettings rkf45;
  EXPECT_EQ(StudySensitivities(sealed, {}, rkf45, never, {}, study).text(),
            kSensitivitiesNeedStiffSolver);
}

}  // namespace
}  // namespace corvane
