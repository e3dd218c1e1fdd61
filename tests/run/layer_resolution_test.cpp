// Finer layer grids and the stiff solver's tolerance: runs of a single slab in
// a ventilated room against the analytic solution, the columns a finer grid
// keeps, and what a run refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/layer_resolution.h"
#include "run/run_request.h"
#include "support/analytic_slab.h"
#include "support/case_names.h"
#include "support/slab_cases.h"

namespace corvane {
namespace {

RunOutcome RunSlab(const ModelDocument& document, LayerResolution layers,
                   double relativeTolerance = kBdfRelativeTolerance) {
  RunRequest request;
  request.source = document;
  request.solving.solver = Solver::kBdf;
  request.solving.relativeTolerance = relativeTolerance;
  request.solving.layers = layers;
  request.keepSeries = true;
  std::atomic<bool> stop{false};
  return ExecuteRun(request, stop);
}

const std::vector<double>& AirColumn(const RunOutcome& outcome) {
  return outcome.series.concentration().values.at(0);
}

class SlabAgainstAnalytic : public testing::TestWithParam<SlabCase> {};

// The converged answer meets the analytic air concentration to 0.01 % at every
// output time after the start; how far the model's own slicing is off is
// reported, not judged.
TEST_P(SlabAgainstAnalytic, ConvergedLayersMeetTheAnalyticAirConcentration) {
  const SlabCase& c = GetParam();
  const ModelDocument document = SlabModel(c.slab, c.hours);
  const RunOutcome specified = RunSlab(document, {});
  const RunOutcome converged = RunSlab(document, {LayerResolutionKind::kConverged});
  ASSERT_TRUE(specified.ok()) << specified.status.text();
  ASSERT_TRUE(converged.ok()) << converged.status.text();
  EXPECT_TRUE(converged.resolution.converged);

  const std::vector<double>& times = converged.series.concentration().times;
  ASSERT_EQ(times.size(), 11u);
  double specifiedWorst = 0, convergedWorst = 0;
  for (std::size_t row = 1; row < times.size(); ++row) {
    const double exact = AnalyticAirConcentration(c.slab, times[row]);
    const double convergedOff = std::abs(AirColumn(converged)[row] / exact - 1);
    EXPECT_LT(convergedOff, 1e-4) << c.what << " at " << times[row] << " h";
    convergedWorst = std::max(convergedWorst, convergedOff);
    specifiedWorst = std::max(specifiedWorst, std::abs(AirColumn(specified)[row] / exact - 1));
  }
  std::printf(
      "%s: ten slices off by %.2e, converged at %d slices per layer off by %.2e "
      "(estimated %.1e)\n",
      c.what, specifiedWorst, converged.resolution.slicesPerLayer, convergedWorst,
      converged.resolution.estimatedError);
}

INSTANTIATE_TEST_SUITE_P(Slabs, SlabAgainstAnalytic, testing::ValuesIn(kSlabCases),
                         test::NamedByWhat());

// A finer grid keeps the model's columns, names and units alike; ten slices
// asked as a number are the model's own slicing, to the last digit.
TEST(LayerResolution, AFinerGridKeepsTheColumnsAndTenSlicesAreTheModelsOwn) {
  const ModelDocument document = SlabModel(kSlabCases[0].slab, 100);
  LayerResolution ten, forty;
  ASSERT_TRUE(ParseLayerResolution("10", ten).ok());
  ASSERT_TRUE(ParseLayerResolution("40", forty).ok());
  const RunOutcome own = RunSlab(document, {});
  const RunOutcome asTen = RunSlab(document, ten);
  const RunOutcome fine = RunSlab(document, forty);
  ASSERT_TRUE(fine.ok()) << fine.status.text();
  EXPECT_EQ(asTen.series.concentration().values, own.series.concentration().values);
  EXPECT_EQ(fine.resolution.slicesPerLayer, 40);
  for (auto table : {&SeriesRecorder::concentration, &SeriesRecorder::flux}) {
    const RecordedTable& a = (own.series.*table)();
    const RecordedTable& b = (fine.series.*table)();
    ASSERT_EQ(a.columns.size(), b.columns.size());
    for (std::size_t column = 0; column < a.columns.size(); ++column) {
      EXPECT_EQ(a.columns[column].name, b.columns[column].name);
      EXPECT_EQ(a.columns[column].unit, b.columns[column].unit);
    }
  }
  // The finer grid is closer to the analytic air concentration at every time.
  const std::vector<double>& times = fine.series.concentration().times;
  for (std::size_t row = 1; row < times.size(); ++row) {
    const double exact = AnalyticAirConcentration(kSlabCases[0].slab, times[row]);
    EXPECT_LT(std::abs(AirColumn(fine)[row] - exact), std::abs(AirColumn(own)[row] - exact))
        << times[row] << " h";
  }
}

TEST(LayerResolution, TextsOutsideTheAcceptedOnesAreRefusedAndRkf45NeedsTheModelsOwnSlicing) {
  for (const char* text : {"5", "15", "0", "-10", "1290", "2000", "abc", "", "40 ", "converge"}) {
    LayerResolution resolution;
    const Status status = ParseLayerResolution(text, resolution);
    EXPECT_FALSE(status.ok()) << '"' << text << '"';
    EXPECT_NE(status.text().find("multiple of 10 from 10 to 1280"), std::string::npos);
  }

  RunRequest request;
  request.source = SlabModel(kSlabCases[0].slab, 100);
  request.solving.layers = {LayerResolutionKind::kSlices, 20};
  std::atomic<bool> stop{false};
  const RunOutcome outcome = ExecuteRun(request, stop);
  EXPECT_EQ(outcome.kind, RunOutcomeKind::kModelFault);
  EXPECT_EQ(outcome.status.text(), kFinerLayersNeedStiffSolver);
}

// A wall the compound barely enters: its deep slices hold 1e-30 and less,
// what the solver's absolute tolerance leaves. Their columns are noise, not
// an answer that converges: they must not hold the converged grid back, and
// the rows agree with the finest grid.
TEST(LayerResolution, ColumnsBelowTheSolversNoiseDoNotHoldConvergenceBack) {
  ModelDocument document = ValidModel();
  document.duration = "8760";
  document.outputPoints = 2;  // 50 points
  document.outputTypes = {"0) Air", "1) Slices", "12) Fluxes"};
  AddComponent(document, TableId::Src0, {"", "Outdoor", "1", "5", "0.8", "n.a."});
  AddComponent(document, TableId::SK1, Layer("S", "Wall", "40", "0.1", "3.6e-12", "Top", "0"));
  const RunOutcome converged = RunSlab(document, {LayerResolutionKind::kConverged});
  ASSERT_TRUE(converged.ok()) << converged.status.text();
  const std::vector<double>& deepest = converged.series.concentration().values.back();
  ASSERT_LT(*std::max_element(deepest.begin(), deepest.end()), 1e-20);  // the case it is about
  EXPECT_TRUE(converged.resolution.converged) << converged.resolution.slicesPerLayer;
  EXPECT_LT(converged.resolution.estimatedError, 1e-4);
  const RunOutcome finest = RunSlab(document, {LayerResolutionKind::kSlices, kMaxSlicesPerLayer});
  ASSERT_TRUE(finest.ok()) << finest.status.text();
  const std::vector<double>& air = AirColumn(converged);
  for (std::size_t row = 1; row < air.size(); ++row)
    EXPECT_NEAR(air[row] / AirColumn(finest)[row], 1, 1e-4) << row;
}

// With a relative tolerance of 1e-10 the rows agree with a run at 1e-13 to
// 1e-7: concentrations relative to themselves (above a floor of 1e-6 of the
// column's largest value), fluxes relative to the column's largest value. The
// sink after three days is near equilibrium, where its flux is a small
// difference of large terms.
TEST(StiffSolverTolerance, RowsAgreeWithATighterRunAtTheToleranceAsked) {
  for (const SlabCase& c :
       {kSlabCases[0],
        SlabCase{"sink near equilibrium", {30, 0.5, 20, 0.002, 1e-6, 1e3, 3.6, 0, 1000}, 72}}) {
    const ModelDocument document = SlabModel(c.slab, c.hours);
    const RunOutcome asked = RunSlab(document, {}, 1e-10);
    const RunOutcome tight = RunSlab(document, {}, 1e-13);
    ASSERT_TRUE(asked.ok() && tight.ok()) << c.what;
    auto largest = [](const std::vector<double>& values) {
      double top = 0;
      for (double v : values)
        top = std::max(top, std::abs(v));
      return top;
    };
    const RecordedTable& a = asked.series.concentration();
    const RecordedTable& b = tight.series.concentration();
    for (std::size_t column = 0; column < b.values.size(); ++column) {
      const double floor = 1e-6 * largest(b.values[column]);
      for (std::size_t row = 0; row < b.times.size(); ++row)
        EXPECT_LE(std::abs(a.values[column][row] - b.values[column][row]),
                  1e-7 * std::max(std::abs(b.values[column][row]), floor))
            << c.what << ", column " << column << " at " << b.times[row] << " h";
    }
    const RecordedTable& fa = asked.series.flux();
    const RecordedTable& fb = tight.series.flux();
    for (std::size_t column = 0; column < fb.values.size(); ++column)
      for (std::size_t row = 0; row < fb.times.size(); ++row)
        EXPECT_LE(std::abs(fa.values[column][row] - fb.values[column][row]),
                  1e-7 * largest(fb.values[column]))
            << c.what << ", flux column " << column << " at " << fb.times[row] << " h";
  }
}

}  // namespace
}  // namespace corvane
