// Parameter sets drawn from a fit: the Gaussian's mean and covariance on the
// search scale within Monte Carlo error, its truncation to meaningful signs,
// and posterior samples resampled whole, as posterior.csv names them.

#include "predict/parameter_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "support/temporary_folder.h"

namespace corvane {
namespace {

using Matrix = std::vector<std::vector<double>>;

// C0 and D on a log scale, an air change rate on a linear one; D and the
// rate correlated by 0.95, C0 by -0.5 with D.
FitFolder ThreeParameters() {
  FitFolder fit;
  fit.parameters = {{"Board: Initial concentration", 5e7, true},
                    {"Board: Diffusion coefficient in material", 1e-6, true},
                    {"Base ventilation rate", 0.5, false}};
  const double sd[] = {0.02, 0.1, 0.05};
  const double correlation[3][3] = {{1, -0.5, -0.4}, {-0.5, 1, 0.95}, {-0.4, 0.95, 1}};
  fit.covariance.assign(3, std::vector<double>(3));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      fit.covariance[i][j] = correlation[i][j] * sd[i] * sd[j];
  return fit;
}

TEST(ParameterDraws, GaussianDrawsHaveTheFitsMeanAndCovarianceOnTheSearchScale) {
  const FitFolder fit = ThreeParameters();
  constexpr int kDraws = 20000;
  ParameterDraws draws;
  ASSERT_TRUE(DrawParameters(fit, kDraws, 7, draws).ok());
  ASSERT_EQ(draws.values.size(), static_cast<std::size_t>(kDraws));
  EXPECT_FALSE(draws.fromPosterior);
  EXPECT_EQ(draws.redrawn, 0);  // the rate lies ten standard deviations above zero

  // The draws back on the search scale: the decimal logarithm on a log scale.
  const std::size_t n = fit.parameters.size();
  std::vector<double> mean(n, 0.0);
  Matrix x(kDraws, std::vector<double>(n));
  for (int d = 0; d < kDraws; ++d)
    for (std::size_t k = 0; k < n; ++k) {
      x[d][k] = fit.parameters[k].logarithmic ? std::log10(draws.values[d][k]) : draws.values[d][k];
      mean[k] += x[d][k] / kDraws;
    }
  const Matrix& s = fit.covariance;
  for (std::size_t i = 0; i < n; ++i) {
    const double expected = fit.parameters[i].logarithmic ? std::log10(fit.parameters[i].estimate)
                                                          : fit.parameters[i].estimate;
    EXPECT_NEAR(mean[i], expected, 4 * std::sqrt(s[i][i] / kDraws)) << i;
    for (std::size_t j = 0; j <= i; ++j) {
      double covariance = 0;
      for (int d = 0; d < kDraws; ++d)
        covariance += (x[d][i] - mean[i]) * (x[d][j] - mean[j]) / (kDraws - 1);
      // The standard error of a sample covariance of normal variables.
      const double error = std::sqrt((s[i][i] * s[j][j] + s[i][j] * s[i][j]) / kDraws);
      EXPECT_NEAR(covariance, s[i][j], 4 * error) << i << ", " << j;
    }
  }
}

// A rate whose Gaussian reaches below zero is drawn again there, the whole
// set, never clipped; a Gaussian mostly below zero is refused; a matrix that
// is no covariance too. Fully correlated parameters are drawn on their line.
TEST(ParameterDraws, GaussianDrawsKeepTheSignsOfTheEstimates) {
  FitFolder fit = ThreeParameters();
  fit.parameters[2].estimate = 0.05;  // one standard deviation above zero
  ParameterDraws draws;
  ASSERT_TRUE(DrawParameters(fit, 2000, 3, draws).ok());
  EXPECT_GT(draws.redrawn, 200);  // about 16 % of the tries
  for (const std::vector<double>& values : draws.values)
    EXPECT_GT(values[2], 0);

  FitFolder mostlyNegative;
  for (int k = 0; k < 4; ++k) {
    mostlyNegative.parameters.push_back({"rate " + std::to_string(k), 1e-3, false});
    mostlyNegative.covariance.push_back(std::vector<double>(4, 0.0));
    mostlyNegative.covariance[k][k] = 1;
  }
  Status status = DrawParameters(mostlyNegative, 100, 1, draws);
  EXPECT_NE(status.text().find("another sign than its estimate"), std::string::npos)
      << status.text();

  FitFolder notACovariance = ThreeParameters();
  notACovariance.covariance[0][1] = notACovariance.covariance[1][0] = 1;
  status = DrawParameters(notACovariance, 100, 1, draws);
  EXPECT_NE(status.text().find("not one"), std::string::npos) << status.text();

  FitFolder line = ThreeParameters();
  line.covariance = {{0.01, 0.01, 0}, {0.01, 0.01, 0}, {0, 0, 0.0025}};
  ASSERT_TRUE(DrawParameters(line, 100, 1, draws).ok());
  for (const std::vector<double>& values : draws.values)
    EXPECT_NEAR(std::log10(values[0] / 5e7), std::log10(values[1] / 1e-6), 1e-12);
}

// posterior.csv as the fit writes it: walker, step, the parameters (here in
// another order than estimates.csv), the noise scale and the log posterior.
// Each draw is one whole sample, every sample as likely as the others.
class PosteriorDraws : public TemporaryFolderTest {};

TEST_F(PosteriorDraws, EachDrawIsOneWholeSample) {
  Write("estimates.csv",
        "parameter,estimate,standard error,lower 95%,upper 95%,scale,at bound\n"
        "Board: Diffusion coefficient in material,1e-06,1e-07,8e-07,1.2e-06,log,no\n"
        "\"Room volume, measured\",30,1,28,32,linear,no\n");
  Write("covariance.csv",
        "parameter,Board: Diffusion coefficient in material,\"Room volume, measured\"\n"
        "Board: Diffusion coefficient in material,0.001,0\n\"Room volume, measured\",0,1\n");
  std::string posterior =
      "walker,step,\"Room volume, measured\",Board: Diffusion coefficient in material,noise "
      "sd,log posterior\n";
  constexpr int kSamples = 40;
  for (int k = 0; k < kSamples; ++k)
    posterior += std::to_string(k % 8) + "," + std::to_string(k / 8) + "," +
                 std::to_string(20 + k) + "," + std::to_string(k + 1) + "e-7,0.5," +
                 std::to_string(-k) + "\n";
  Write("posterior.csv", posterior);

  FitFolder fit;
  std::filesystem::path faulty;
  ASSERT_TRUE(ReadFitFolder(folder_, fit, faulty).ok());
  ASSERT_EQ(fit.posterior.size(), static_cast<std::size_t>(kSamples));
  ParameterDraws draws;
  constexpr int kDraws = 4000;
  ASSERT_TRUE(DrawParameters(fit, kDraws, 11, draws).ok());
  EXPECT_TRUE(draws.fromPosterior);
  std::map<int, int> drawn;  // per sample, how often
  for (const std::vector<double>& values : draws.values) {
    const int k = static_cast<int>(std::lround(values[1])) - 20;  // by its volume
    ASSERT_GE(k, 0);
    ASSERT_LT(k, kSamples);
    EXPECT_DOUBLE_EQ(values[0], (k + 1) * 1e-7);  // D of the same sample
    ++drawn[k];
  }
  // 100 draws per sample expected; a count is binomial with sd about 10.
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kSamples));
  for (const auto& [sample, count] : drawn)
    EXPECT_NEAR(count, kDraws / kSamples, 45) << sample;
}

}  // namespace
}  // namespace corvane
