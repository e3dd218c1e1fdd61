// Fits of a chamber model to its own air concentrations: the parameters come
// back without noise, their intervals cover the truth under noise, a Langmuir
// sink's constants come back from a step-up and step-down experiment, and a
// pair the data cannot separate is called so.

#include "fit/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "document/model_file.h"
#include "document/table_descriptions.h"
#include "shell/row_labels.h"
#include "support/chamber_fit.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

class FitTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    ASSERT_TRUE(
        LoadRowLabels(labelled_, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
  }

  // Fits the model to the measurements as the description asks.
  Status Fit(const ModelDocument& model, const std::string& csv, const std::string& toml,
             FitResult& result) {
    EXPECT_TRUE(WriteModel(folder_ / "chamber.svoc", model).ok());
    Write("data.csv", csv);
    FitDescription description;
    if (Status read = ParseFitDescription(toml, folder_ / "fit.toml", description); !read.ok())
      return read;
    FitModel fitModel;
    if (Status made = FitModel::Make(description, labelled_, fitModel); !made.ok()) return made;
    const std::atomic<bool> never{false};
    return RunFit(fitModel, 2, never, {}, result);
  }

  ModelDocument labelled_;
};

TEST_F(FitTest, TheSlabsParametersComeBackWithoutNoise) {
  const test::ChamberSlab truth;
  FitResult result;
  ASSERT_TRUE(Fit(test::ChamberModel(truth),
                  test::MeasurementCsv(test::AirSeries(test::ChamberModel(truth))),
                  test::SlabFitToml(), result)
                  .ok());
  ASSERT_EQ(result.estimates.size(), 3u);
  const double expected[] = {truth.C0, truth.D, truth.K};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(result.estimates[k].value / expected[k], 1, 1e-3) << result.estimates[k].name;
  EXPECT_GT(result.rSquared, 0.999999);
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
  // The covariance is of the search scale: log10 for C0 and D, K itself.
  for (int k = 0; k < 3; ++k) {
    const ParameterEstimate& e = result.estimates[k];
    const double searchSe =
        e.logarithmic ? e.standardError / (e.value * std::log(10.0)) : e.standardError;
    EXPECT_NEAR(std::sqrt(result.covariance[k][k]) / searchSe, 1, 1e-12) << e.name;
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(
          result.covariance[k][j] / std::sqrt(result.covariance[k][k] * result.covariance[j][j]),
          result.correlation[k][j], 1e-12);
  }
  std::printf("noise-free slab fit: %d runs, %d iterations\n", result.runs, result.iterations);
}

// 50 seeded repeats with 2 % multiplicative noise: each parameter's 95 %
// interval holds the true value in at least 85 % of them.
TEST_F(FitTest, NoisyRepeatsHaveIntervalsThatCoverTheTruth) {
  const test::ChamberSlab truth;
  const double expected[] = {truth.C0, truth.D, truth.K};
  const auto series = test::AirSeries(test::ChamberModel(truth));
  constexpr int kRepeats = 50;
  int covered[3] = {0, 0, 0};
  for (int seed = 1; seed <= kRepeats; ++seed) {
    FitResult result;
    ASSERT_TRUE(Fit(test::ChamberModel(truth), test::MeasurementCsv(series, 0.02, seed),
                    test::SlabFitToml(4), result)
                    .ok());
    for (int k = 0; k < 3; ++k)
      covered[k] +=
          result.estimates[k].low <= expected[k] && expected[k] <= result.estimates[k].high;
  }
  std::printf("coverage of the 95 %% intervals over %d repeats: C0 %d, D %d, K %d\n", kRepeats,
              covered[0], covered[1], covered[2]);
  for (int k = 0; k < 3; ++k)
    EXPECT_GE(covered[k], 0.85 * kRepeats) << k;
}

TEST_F(FitTest, ALangmuirSinksConstantsComeBackFromAStepUpAndDown) {
  const ModelDocument chamber = test::ChamberModel({}, true);
  const std::string toml =
      "model = \"chamber.svoc\"\n[[measurements]]\nfile = \"data.csv\"\n"
      "[[parameter]]\ntable = \"Langmuir/Freundlich sinks\"\ncomponent = \"Glass\"\n"
      "row = \"Adsorption constant ka (m/h) or fa\"\nstart = 0.1\nmin = 1e-3\nmax = 10\n"
      "scale = \"log\"\n"
      "[[parameter]]\ntable = \"Langmuir/Freundlich sinks\"\ncomponent = \"Glass\"\n"
      "row = \"Desorption constant kd (1/h) or fd\"\nstart = 0.2\nmin = 1e-4\nmax = 10\nscale = "
      "\"log\"\n";
  FitResult result;
  const Status fitted = Fit(chamber, test::MeasurementCsv(test::AirSeries(chamber)), toml, result);
  ASSERT_TRUE(fitted.ok()) << fitted.text();
  EXPECT_NEAR(result.estimates[0].value / 0.5, 1, 1e-3);
  EXPECT_NEAR(result.estimates[1].value / 0.05, 1, 1e-3);
}

// A slab whose gas film limits its emission: its diffusion coefficient
// leaves no mark on the air, so the fit warns instead of answering.
TEST_F(FitTest, APairTheDataCannotSeparateIsCalledSo) {
  const test::ChamberSlab limited{5e7, 1e-3, 1000};
  const std::string toml =
      "model = \"chamber.svoc\"\n[[measurements]]\nfile = \"data.csv\"\n"
      "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
      "row = \"Diffusion coefficient in material\"\nstart = 3e-4\nmin = 1e-6\nmax = 1e-1\n"
      "scale = \"log\"\n"
      "[[parameter]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
      "row = \"Material/air partition coefficient\"\nstart = 3000\nmin = 10\nmax = 1e5\n"
      "scale = \"log\"\n";
  FitResult result;
  ASSERT_TRUE(Fit(test::ChamberModel(limited),
                  test::MeasurementCsv(test::AirSeries(test::ChamberModel(limited)), 0.02, 7), toml,
                  result)
                  .ok());
  ASSERT_FALSE(result.warnings.empty());
  std::printf("gas-phase-limited slab: %s\n", result.warnings.front().c_str());
}

// The estimates go into another copy of the model, all ten slices of a
// layer's initial concentration at once; a model without the component is
// refused and left as it was.
TEST_F(FitTest, EstimatesAreAppliedToAnOpenModel) {
  FitDescription description;
  ASSERT_TRUE(ParseFitDescription(test::SlabFitToml(), folder_ / "fit.toml", description).ok());
  ModelDocument open = labelled_;
  AddComponent(open, TableId::KD, Layer("S", "Board"));
  ASSERT_TRUE(ApplyEstimates(description, {4e7, 2e-6, 800}, open).ok());
  const ComponentTable& layers = open.table(TableId::KD);
  EXPECT_EQ(layers.grid.cell(1, LayerRows::Diffusion), "2e-06");
  for (int slice = 0; slice < 10; ++slice)
    EXPECT_EQ(layers.grid.cell(1, LayerRows::FirstSlice + slice), "4e+07");

  ModelDocument other = labelled_;
  AddComponent(other, TableId::KD, Layer("S", "Floor"));
  const std::string before = ModelFileBytes(other);
  EXPECT_FALSE(ApplyEstimates(description, {4e7, 2e-6, 800}, other).ok());
  EXPECT_EQ(ModelFileBytes(other), before);
}

// The demonstration's measurements are what their notes say: the model's own
// air concentration with 2 % noise from seed 2026; its fit description runs.
TEST_F(FitTest, TheDemonstrationsSyntheticMeasurementsComeFromItsModel) {
  const std::filesystem::path demos = std::filesystem::path(CORVANE_DATA) / "work" / "Demos";
  ModelDocument chamber;
  ASSERT_TRUE(ReadModel(demos / "Chamber test.svoc", chamber).ok());
  std::string measured;
  ASSERT_TRUE(ReadFileBytes(demos / "Chamber test measurements.csv", measured).ok());
  EXPECT_EQ(measured, test::MeasurementCsv(test::AirSeries(chamber), 0.02, 2026));

  FitDescription description;
  ASSERT_TRUE(ReadFitDescription(demos / "Chamber test.fit.toml", description).ok());
  FitModel model;
  ASSERT_TRUE(FitModel::Make(description, labelled_, model).ok());
  FitResult result;
  const std::atomic<bool> never{false};
  ASSERT_TRUE(RunFit(model, 2, never, {}, result).ok());
  const double truth[] = {5e7, 1e-6, 1000};
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(result.estimates[k].low <= truth[k] && truth[k] <= result.estimates[k].high)
        << result.estimates[k].name;
}

}  // namespace
}  // namespace corvane
