// The ensemble sampler against densities whose answers are known: the
// posterior of a linear-Gaussian problem, priors on linear and log scales;
// its diagnostics against processes of known autocorrelation; and the
// same chain from a seed on any number of threads.

#include "fit/ensemble_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fit/chain_diagnostics.h"
#include "fit/prior.h"
#include "study/distribution.h"
#include "study/statistics.h"

namespace corvane {
namespace {

// y = X beta + noise (sd 0.5) with a flat prior: the posterior of beta is
// normal with mean (X'X)^-1 X'y and covariance 0.25 (X'X)^-1. The two
// columns of X are nearly collinear, so beta's components correlate strongly.
struct LinearGaussian {
  std::vector<double> t, y;
  double sigma = 0.5;

  LinearGaussian() {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20; ++i) {
      t.push_back(1 + 0.05 * i);
      const double u = ((random() >> 11) + 0.5) * 0x1.0p-53;
      y.push_back(2 + 3 * t.back() + sigma * NormalQuantile(u));
    }
  }
  double operator()(const std::vector<double>& beta) const {
    double squares = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double r = y[i] - beta[0] - beta[1] * t[i];
      squares += r * r;
    }
    return -0.5 * squares / (sigma * sigma);
  }
  // The analytic posterior: mean and covariance.
  void Posterior(double mean[2], double cov[2][2]) const {
    double n = 0, st = 0, stt = 0, sy = 0, sty = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      n += 1, st += t[i], stt += t[i] * t[i], sy += y[i], sty += t[i] * y[i];
    }
    const double det = n * stt - st * st;
    const double inverse[2][2] = {{stt / det, -st / det}, {-st / det, n / det}};
    mean[0] = inverse[0][0] * sy + inverse[0][1] * sty;
    mean[1] = inverse[1][0] * sy + inverse[1][1] * sty;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        cov[i][j] = sigma * sigma * inverse[i][j];
  }
};

std::vector<std::vector<double>> Ball(int walkers, const std::vector<double>& centre, double width,
                                      std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<std::vector<double>> starts;
  for (int w = 0; w < walkers; ++w) {
    std::vector<double> x = centre;
    for (double& v : x)
      v += width * NormalQuantile(((random() >> 11) + 0.5) * 0x1.0p-53);
    starts.push_back(x);
  }
  return starts;
}

// The chain's values of one coordinate after the burn-in, walker by walker.
std::vector<std::vector<double>> Series(const EnsembleChain& chain, int burnIn, int dimension) {
  std::vector<std::vector<double>> series(chain.walkers);
  for (int w = 0; w < chain.walkers; ++w)
    for (int s = burnIn; s < chain.steps; ++s)
      series[w].push_back(chain.at(s, w, dimension));
  return series;
}

std::vector<double> Pooled(const std::vector<std::vector<double>>& series) {
  std::vector<double> all;
  for (const auto& s : series)
    all.insert(all.end(), s.begin(), s.end());
  return all;
}

TEST(EnsembleSamplerTest, TheLinearGaussianPosteriorComesOutWithinMonteCarloError) {
  const LinearGaussian problem;
  double mean[2], cov[2][2];
  problem.Posterior(mean, cov);
  EnsembleSettings settings;
  settings.steps = 3000;
  settings.seed = 11;
  settings.threads = 2;
  EnsembleChain chain;
  const std::atomic<bool> never{false};
  ASSERT_TRUE(RunEnsemble(problem, Ball(32, {0, 0}, 1e-3, 3), settings, never, {}, chain).ok());
  ASSERT_EQ(chain.steps, 3000);
  EXPECT_GT(chain.acceptanceFraction(), 0.2);
  EXPECT_LT(chain.acceptanceFraction(), 0.9);

  const int burnIn = 1000;
  const ChainDiagnostics d = DiagnoseChain(chain, burnIn);
  std::vector<double> x[2];
  for (int i = 0; i < 2; ++i)
    x[i] = Pooled(Series(chain, burnIn, i));
  const double n = static_cast<double>(x[0].size());
  double m[2] = {Mean(x[0]), Mean(x[1])};
  for (int i = 0; i < 2; ++i) {
    const double ess = d.effectiveSamples[i];
    EXPECT_GT(ess, 1000) << i;
    EXPECT_LT(d.splitRHat[i], 1.05) << i;
    EXPECT_NEAR(m[i], mean[i], 3 * std::sqrt(cov[i][i] / ess)) << i;
    for (int j = 0; j < 2; ++j) {
      double c = 0;
      for (std::size_t s = 0; s < x[0].size(); ++s)
        c += (x[i][s] - m[i]) * (x[j][s] - m[j]);
      c /= n - 1;
      const double se = std::sqrt((cov[i][i] * cov[j][j] + cov[i][j] * cov[i][j]) /
                                  std::min(d.effectiveSamples[i], d.effectiveSamples[j]));
      EXPECT_NEAR(c, cov[i][j], 3 * se) << i << "," << j;
    }
  }
  EXPECT_LT(cov[0][1] / std::sqrt(cov[0][0] * cov[1][1]), -0.97);  // the case is a hard one
}

TEST(EnsembleSamplerTest, ASeedGivesTheSameChainOnAnyNumberOfThreads) {
  const LinearGaussian problem;
  const std::atomic<bool> never{false};
  EnsembleSettings settings;
  settings.steps = 50;
  EnsembleChain one, three;
  ASSERT_TRUE(RunEnsemble(problem, Ball(8, {5, 1}, 0.1, 2), settings, never, {}, one).ok());
  settings.threads = 3;
  ASSERT_TRUE(RunEnsemble(problem, Ball(8, {5, 1}, 0.1, 2), settings, never, {}, three).ok());
  EXPECT_EQ(one.positions, three.positions);
  EXPECT_EQ(one.accepted, three.accepted);
}

TEST(EnsembleSamplerTest, AStopKeepsTheStepsDoneAndBadStartsAreRefused) {
  const LinearGaussian problem;
  std::atomic<bool> stop{false};
  EnsembleSettings settings;
  settings.steps = 1000;
  EnsembleChain chain;
  ASSERT_TRUE(RunEnsemble(
                  problem, Ball(8, {5, 1}, 0.1, 2), settings, stop,
                  [&](int step) {
                    if (step == 7) stop = true;
                  },
                  chain)
                  .ok());
  EXPECT_EQ(chain.steps, 7);
  EXPECT_EQ(chain.positions.size(), 7u * 8 * 2);

  const std::atomic<bool> never{false};
  EXPECT_FALSE(RunEnsemble(problem, Ball(3, {5, 1}, 0.1, 2), settings, never, {}, chain).ok());
  const LogDensity positive = [](const std::vector<double>& x) {
    return x[0] > 0 ? 0.0 : -INFINITY;
  };
  const Status refused = RunEnsemble(positive, {{1}, {2}, {-1}, {3}}, settings, never, {}, chain);
  EXPECT_NE(refused.text().find("walker 3"), std::string::npos) << refused.text();
}

// Samples of a prior alone follow its distribution in the parameter's value,
// whatever the scale the sampler works in: the share of samples below each
// expected percentile is its probability within Monte Carlo error.
TEST(EnsembleSamplerTest, PriorsHaveTheirDistributionOnEitherScale) {
  struct Case {
    Prior prior;
    ScaledRange range;
    double p16, p50, p84;  // the value's percentiles
  };
  const Case cases[] = {
      {{PriorKind::kNormal, 10, 2}, {0, 100, Scale::kLinear}, 8, 10, 12},
      {{PriorKind::kNormal, 10, 2}, {1, 100, Scale::kLog}, 8, 10, 12},
      {{PriorKind::kLogNormal, 100, 3}, {1e-3, 1e7, Scale::kLinear}, 100.0 / 3, 100, 300},
      {{PriorKind::kLogNormal, 100, 3}, {1e-3, 1e7, Scale::kLog}, 100.0 / 3, 100, 300},
      // uniform on a log scale: log-uniform between 1 and 1e4
      {{}, {1, 1e4, Scale::kLog}, std::pow(10, 0.64), 100, std::pow(10, 3.36)},
  };
  const std::atomic<bool> never{false};
  for (const Case& c : cases) {
    const LogDensity density = [&](const std::vector<double>& x) {
      return LogPrior(c.prior, c.range, x[0]);
    };
    EnsembleSettings settings;
    settings.steps = 4000;
    settings.seed = 5;
    EnsembleChain chain;
    const double start = c.range.ToScale(c.p50);
    ASSERT_TRUE(RunEnsemble(density, Ball(16, {start}, 1e-3, 9), settings, never, {}, chain).ok());
    const std::vector<double> x = Pooled(Series(chain, 500, 0));
    const double ess = DiagnoseChain(chain, 500).effectiveSamples[0];
    const double expected[] = {c.p16, c.p50, c.p84};
    const double p[] = {NormalCdf(-1), 0.5, NormalCdf(1)};
    for (int i = 0; i < 3; ++i) {
      const double below =
          std::count_if(x.begin(), x.end(),
                        [&](double v) { return c.range.FromScale(v) < expected[i]; }) /
          static_cast<double>(x.size());
      EXPECT_NEAR(below, p[i], 3 * std::sqrt(p[i] * (1 - p[i]) / ess))
          << PriorText(c.prior) << " on a " << ScaleText(c.range.scale) << " scale, " << p[i];
    }
  }
}

TEST(ChainDiagnosticsTest, AutocorrelationTimesAndRHatOfKnownProcesses) {
  // AR(1), x' = phi x + e: tau = (1 + phi) / (1 - phi).
  for (double phi : {0.0, 0.5, 0.9}) {
    std::mt19937_64 random(42);
    std::vector<std::vector<double>> series(16);
    for (auto& s : series) {
      double x = 0;
      for (int t = 0; t < 20000; ++t) {
        x = phi * x + NormalQuantile(((random() >> 11) + 0.5) * 0x1.0p-53);
        s.push_back(x);
      }
    }
    const double tau = (1 + phi) / (1 - phi);
    EXPECT_NEAR(IntegratedAutocorrelationTime(series) / tau, 1, 0.1) << phi;
    EXPECT_LT(SplitRHat(series), 1.01) << phi;
    // Chains around different levels have not mixed.
    for (std::size_t k = 0; k < series.size(); ++k)
      for (double& x : series[k])
        x += 3.0 * (k % 2);
    EXPECT_GT(SplitRHat(series), 1.1) << phi;
  }
  EXPECT_EQ(IntegratedAutocorrelationTime({{1, 1, 1, 1}, {2, 2, 2, 2}}), 1);
}

}  // namespace
}  // namespace corvane
