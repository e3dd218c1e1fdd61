// Fits whose Jacobian comes from the sensitivity equations: the same answer
// as with differences of runs, from fewer runs, and with converged layers an
// unbiased partition coefficient from data that a finely sliced model made.

#include <gtest/gtest.h>

#include <cstdio>

#include "document/model_file.h"
#include "fit/fit.h"
#include "fit/fit_files.h"
#include "shell/row_labels.h"
#include "support/chamber_fit.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

class JacobianFitTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    ASSERT_TRUE(
        LoadRowLabels(labelled_, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  }

  // The fit, and with `report` its fit-report.txt.
  FitResult FitWith(const ModelDocument& model, const std::string& csv, const std::string& toml,
                    std::string* report = nullptr) {
    EXPECT_TRUE(WriteModel(folder_ / "chamber.svoc", model).ok());
    Write("data.csv", csv);
    FitDescription description;
    EXPECT_TRUE(ParseFitDescription(toml, folder_ / "fit.toml", description).ok());
    FitModel fitModel;
    const Status made = FitModel::Make(description, labelled_, fitModel);
    EXPECT_TRUE(made.ok()) << made.text();
    const std::atomic<bool> never{false};
    FitResult result;
    const Status fitted = RunFit(fitModel, 2, never, {}, result);
    EXPECT_TRUE(fitted.ok()) << fitted.text();
    if (report) *report = FitReportText(fitModel, result);
    return result;
  }

  ModelDocument labelled_;
};

// Without noise the two Jacobians find the same estimates. With noise the
// minimum lies in a long valley (D and K correlate), where the differences'
// own error (about 1e-4 of each derivative) and the solver's tolerance move
// the point the search stops at by about 1e-4: both stop at the same sum of
// squares, to the solver's tolerance, and the intervals agree as closely.
TEST_F(JacobianFitTest, SensitivitiesAndDifferencesGiveTheSameFit) {
  const ModelDocument chamber = test::ChamberModel();
  for (double noise : {0.0, 0.02}) {
    const std::string csv = test::MeasurementCsv(test::AirSeries(chamber), noise, 11);
    const FitResult exact = FitWith(chamber, csv, test::SlabFitToml());
    const FitResult differences =
        FitWith(chamber, csv, "jacobian = \"differences\"\n" + test::SlabFitToml());
    EXPECT_EQ(exact.jacobian, FitJacobian::kSensitivities);
    ASSERT_EQ(exact.estimates.size(), differences.estimates.size());
    const double agreement = noise == 0 ? 1e-6 : 1e-3;
    for (std::size_t k = 0; k < exact.estimates.size(); ++k) {
      const ParameterEstimate& a = exact.estimates[k];
      const ParameterEstimate& b = differences.estimates[k];
      std::printf("noise %g, %s: %.9g / %.9g, interval %.6g .. %.6g / %.6g .. %.6g\n", noise,
                  a.name.c_str(), a.value, b.value, a.low, a.high, b.low, b.high);
      EXPECT_NEAR(a.value / b.value, 1, agreement) << a.name;
      EXPECT_NEAR(a.low / b.low, 1, 1e-3) << a.name;
      EXPECT_NEAR(a.high / b.high, 1, 1e-3) << a.name;
    }
    std::printf("sum of squares %.12g / %.12g; runs: %d with sensitivities, %d with "
                "differences\n",
                exact.sumOfSquares, differences.sumOfSquares, exact.runs, differences.runs);
    EXPECT_NEAR(exact.sumOfSquares, differences.sumOfSquares,
                1e-7 * differences.sumOfSquares + 1e-6);
    EXPECT_LT(exact.runs, differences.runs);
  }
}

// Data from the chamber sliced 1280 times per layer, a stand-in for the
// continuous diffusion equation. Fitted on the model's ten slices the
// partition coefficient comes out biased; on converged layers it comes back.
TEST_F(JacobianFitTest, ConvergedLayersGiveAnUnbiasedPartitionCoefficient) {
  const test::ChamberSlab truth;
  ModelDocument chamber = test::ChamberModel(truth);
  RunRequest request;
  request.source = chamber;
  request.solving.solver = Solver::kBdf;
  request.solving.layers = {LayerResolutionKind::kSlices, kMaxSlicesPerLayer};
  request.keepSeries = true;
  const std::atomic<bool> never{false};
  const RunOutcome fine = ExecuteRun(request, never);
  ASSERT_TRUE(fine.ok()) << fine.status.text();
  std::vector<std::pair<double, double>> series;
  const RecordedTable& air = fine.series.concentration();
  for (std::size_t row = 1; row < air.times.size(); ++row)
    series.emplace_back(air.times[row], air.values[0][row]);
  const std::string csv = test::MeasurementCsv(series);
  // Starts near the truth: this is about the grid, not about finding the minimum.
  const std::string parameters =
      "[[measurements]]\nfile = \"data.csv\"\n"
      "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
      "row = \"Initial concentration\"\nstart = 4e7\nmin = 1e6\nmax = 1e9\nscale = \"log\"\n"
      "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
      "row = \"Diffusion coefficient in material\"\nstart = 1.5e-6\nmin = 1e-8\nmax = 1e-4\n"
      "scale = \"log\"\n"
      "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
      "row = \"Material/air partition coefficient\"\nstart = 700\nmin = 10\nmax = 1e5\n"
      "scale = \"log\"\n";
  const FitResult coarse = FitWith(chamber, csv, "model = \"chamber.svoc\"\n" + parameters);
  std::string report;
  const FitResult converged = FitWith(
      chamber, csv, "model = \"chamber.svoc\"\nlayers = \"converged\"\n" + parameters, &report);
  EXPECT_NE(report.find("Jacobian: from the sensitivity equations"), std::string::npos) << report;
  EXPECT_NE(report.find("Grid: every start searched on the model's own slices first, then " +
                        std::to_string(converged.slicesPerLayer) + " slices per layer"),
            std::string::npos)
      << report;
  const double coarseK = coarse.estimates[2].value, convergedK = converged.estimates[2].value;
  std::printf("K: %.6g on ten slices, %.6g on converged layers (%d slices per layer, %d runs); "
              "truth %.6g\n",
              coarseK, convergedK, converged.slicesPerLayer, converged.runs, truth.K);
  EXPECT_NEAR(convergedK / truth.K, 1, 2e-3);
  EXPECT_GT(std::fabs(coarseK / truth.K - 1), 10 * std::fabs(convergedK / truth.K - 1));
}

}  // namespace
}  // namespace corvane
