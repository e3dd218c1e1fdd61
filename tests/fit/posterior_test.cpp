// Posteriors of chamber fits: with measured standard deviations, and with a
// noise scale sampled where the measurements have none; the files they add;
// and the credible intervals' coverage of the truth over seeded repeats.

#include "fit/posterior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "common/text_file.h"
#include "document/model_file.h"
#include "fit/fit_files.h"
#include "fit/posterior_files.h"
#include "shell/row_labels.h"
#include "study/distribution.h"
#include "support/chamber_fit.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

class PosteriorTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    ASSERT_TRUE(
        LoadRowLabels(labelled_, std::filesystem::path(CORVANE_DATA) / "int" / "sub0").ok());
    ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel(truth_)).ok());
  }

  // Fits the chamber to `csv` from four starts and samples the posterior as
  // `posterior` (a [posterior] table) asks.
  void FitAndSample(const std::string& csv, const std::string& posterior, FitModel& model,
                    FitResult& fit, PosteriorResult& result) {
    Write("data.csv", csv);
    FitDescription description;
    ASSERT_TRUE(
        ParseFitDescription(test::SlabFitToml(4) + posterior, folder_ / "fit.toml", description)
            .ok());
    ASSERT_TRUE(FitModel::Make(description, labelled_, model).ok());
    const std::atomic<bool> never{false};
    ASSERT_TRUE(RunFit(model, 2, never, {}, fit).ok());
    ASSERT_TRUE(SamplePosterior(model, fit, 2, never, {}, result).ok());
  }

  const test::ChamberSlab truth_;
  ModelDocument labelled_;
};

const std::string kShortChain = "[posterior]\nwalkers = 16\nsteps = 400\nburn_in = 150\n";

// The search-scale value: all three slab parameters are on a log scale.
double Log(double value) {
  return std::log10(value);
}

TEST_F(PosteriorTest, WithMeasuredSdsItAgreesWithTheFitAndWritesItsFiles) {
  FitModel model;
  FitResult fit;
  PosteriorResult posterior;
  FitAndSample(test::MeasurementCsv(test::AirSeries(test::ChamberModel(truth_)), 0.02, 3),
               kShortChain, model, fit, posterior);
  ASSERT_FALSE(posterior.noiseSampled);
  ASSERT_EQ(posterior.names.size(), 3u);
  EXPECT_EQ(posterior.sampleCount(), 16u * 250);
  EXPECT_FALSE(posterior.stopped);
  EXPECT_EQ(posterior.failedRuns, 0);
  EXPECT_GT(posterior.diagnostics.acceptance, 0.2);
  // This near-linear problem's posterior is close to the fit's Gaussian: the
  // medians near the estimates, the credible intervals as wide as the
  // confidence intervals.
  for (int k = 0; k < 3; ++k) {
    const ParameterEstimate& e = fit.estimates[k];
    const PosteriorSummary& s = posterior.summary[k];
    const double se = std::sqrt(fit.covariance[k][k]);
    EXPECT_NEAR(Log(s.median), Log(e.value), 0.5 * se) << e.name;
    const double ratio = (Log(s.high) - Log(s.low)) / (Log(e.high) - Log(e.low));
    EXPECT_GT(ratio, 0.7) << e.name;
    EXPECT_LT(ratio, 1.4) << e.name;
  }

  const std::filesystem::path out = folder_ / "out";
  FitFilesWritten written;
  ASSERT_TRUE(WriteFitFiles(model, fit, out, false, written, &posterior).ok());
  std::string csv, report, svg;
  ASSERT_TRUE(ReadFileBytes(out / kPosteriorFile, csv).ok());
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "walker,step,Board: Initial concentration,Board: Diffusion coefficient in material,"
            "Board: Material/air partition coefficient,log posterior");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 16 * 250);
  EXPECT_EQ(csv.substr(csv.find('\n') + 1, 6), "1,151,");  // walker 1 at the first step kept
  ASSERT_TRUE(ReadFileBytes(out / kFitReportFile, report).ok());
  EXPECT_NE(report.find("Likelihood: Gaussian, with the measured standard deviations"),
            std::string::npos);
  EXPECT_NE(report.find("16 walkers, 400 steps, burn-in 150"), std::string::npos) << report;
  ASSERT_TRUE(ReadFileBytes(out / kPairsPlotFile, svg).ok());
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
  EXPECT_NE(svg.find("Diffusion coefficient in material [log]"), std::string::npos);

  // A fit written again without a posterior leaves none of the earlier one's.
  ASSERT_TRUE(WriteFitFiles(model, fit, out, false, written).ok());
  EXPECT_FALSE(std::filesystem::exists(out / kPosteriorFile));
  EXPECT_FALSE(std::filesystem::exists(out / kPairsPlotFile));
}

// Additive noise of a known sd and no sd column: the sampled noise sd finds it.
TEST_F(PosteriorTest, WithoutMeasuredSdsTheNoiseSdIsSampled) {
  const auto series = test::AirSeries(test::ChamberModel(truth_));
  double largest = 0;
  for (const auto& [t, value] : series)
    largest = std::max(largest, value);
  const double sigma = 0.01 * largest;
  std::mt19937_64 random(17);
  std::string csv = "time (h),Air (ug/m3)\n";
  for (const auto& [t, value] : series) {
    const double u = ((random() >> 11) + 0.5) * 0x1.0p-53;
    csv += test::Exact(t) + "," + test::Exact(value + sigma * NormalQuantile(u)) + "\n";
  }
  FitModel model;
  FitResult fit;
  PosteriorResult posterior;
  FitAndSample(csv, kShortChain, model, fit, posterior);
  ASSERT_TRUE(posterior.noiseSampled);
  ASSERT_EQ(posterior.names.back(), kNoiseSd);
  const PosteriorSummary& noise = posterior.summary.back();
  std::printf("noise sd: true %.4g, posterior median %.4g (95 %%: %.4g .. %.4g)\n", sigma,
              noise.median, noise.low, noise.high);
  EXPECT_NEAR(noise.median / sigma, 1, 0.25);
  EXPECT_LT(noise.low, sigma);
  EXPECT_GT(noise.high, sigma);
  EXPECT_NE(PosteriorReportText(model, posterior).find("a noise standard deviation"),
            std::string::npos);
}

TEST_F(PosteriorTest, AStopKeepsTheStepsDone) {
  Write("data.csv", test::MeasurementCsv(test::AirSeries(test::ChamberModel(truth_)), 0.02, 3));
  FitDescription description;
  ASSERT_TRUE(
      ParseFitDescription(test::SlabFitToml() + kShortChain, folder_ / "fit.toml", description)
          .ok());
  FitModel model;
  ASSERT_TRUE(FitModel::Make(description, labelled_, model).ok());
  std::atomic<bool> stop{false};
  FitResult fit;
  ASSERT_TRUE(RunFit(model, 2, stop, {}, fit).ok());
  PosteriorResult posterior;
  ASSERT_TRUE(SamplePosterior(
                  model, fit, 2, stop,
                  [&](const PosteriorProgress& p) {
                    if (p.step == 160) stop = true;
                  },
                  posterior)
                  .ok());
  EXPECT_TRUE(posterior.stopped);
  EXPECT_EQ(posterior.steps, 160);
  EXPECT_EQ(posterior.sampleCount(), 16u * 10);
  EXPECT_EQ(posterior.warnings.back(), "Stopped after 160 of 400 steps.");
  EXPECT_NE(posterior.warnings.front().find("shorter than 50 autocorrelation times"),
            std::string::npos);

  // Stopped too early to judge the chain, it still says it stopped.
  stop = false;
  ASSERT_TRUE(SamplePosterior(
                  model, fit, 2, stop,
                  [&](const PosteriorProgress& p) {
                    if (p.step == 152) stop = true;
                  },
                  posterior)
                  .ok());
  EXPECT_EQ(posterior.warnings.front(),
            "Too few steps after the burn-in to judge the chain: run more steps.");
  EXPECT_EQ(posterior.warnings.back(), "Stopped after 152 of 400 steps.");
}

// Twenty seeded chambers with 3 % noise: the 95 % credible intervals hold
// the true values at least 85 % of the time.
TEST_F(PosteriorTest, CredibleIntervalsCoverTheTruth) {
  const auto series = test::AirSeries(test::ChamberModel(truth_));
  const double expected[] = {truth_.C0, truth_.D, truth_.K};
  constexpr int kRepeats = 20;
  int covered[3] = {0, 0, 0};
  for (int seed = 1; seed <= kRepeats; ++seed) {
    FitModel model;
    FitResult fit;
    PosteriorResult posterior;
    FitAndSample(test::MeasurementCsv(series, 0.03, 100 + seed),
                 "[posterior]\nwalkers = 16\nsteps = 300\nburn_in = 100\n", model, fit, posterior);
    for (int k = 0; k < 3; ++k)
      covered[k] +=
          posterior.summary[k].low <= expected[k] && expected[k] <= posterior.summary[k].high;
  }
  std::printf("coverage of the 95 %% credible intervals over %d repeats: C0 %d, D %d, K %d\n",
              kRepeats, covered[0], covered[1], covered[2]);
  for (int k = 0; k < 3; ++k)
    EXPECT_GE(covered[k], 0.85 * kRepeats) << k;
}

}  // namespace
}  // namespace corvane
