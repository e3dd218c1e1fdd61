/*
 * Tests DrawSamples on sampling plans, each made of a method, a number of variants, a seed and one
 * distribution per input. Every returned variant holds one value per input, in input order. The
 * tests check Latin hypercube strata, repeatability by seed, bounds, a log-normal median, grid
 * combinations, list shares, and NormalQuantile against NormalCdf. Continuous, List and Sweep
 * build the plans, and Sweep defaults the seed to 7.
 */
#include "study/sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace corvane {
namespace {

// Only these five fields are set. Centre and spread stay 0 where the uniform kinds do not pass
// them, and the triangular cases pass their mode as centre.
Distribution Continuous(DistributionKind kind, double min, double max, double centre = 0,
                        double spread = 0) {
  Distribution d;
  d.kind = kind;
  d.min = min;
  d.max = max;
  d.centre = centre;
  d.spread = spread;
  return d;
}

// Only the values are set, and the kind keeps its default.
Distribution List(std::vector<double> values) {
  Distribution d;
  d.values = std::move(values);
  return d;
}

SamplingPlan Sweep(SamplingMethod method, int variants, std::vector<Distribution> inputs,
                   std::uint64_t seed = 7) {
  // The aggregate order is method, variants, seed, inputs.
  return {method, variants, seed, std::move(inputs)};
}

// The stratum of a value: which n-th of the distribution's probability it
// falls in, found through the distribution's own cumulative function.
TEST(Sampling, LatinHypercubePutsOneSampleInEveryStratumOfEveryInput) {
  constexpr int n = 40;
  const SamplingPlan d = Sweep(SamplingMethod::kLatinHypercube, n,
                               {Continuous(DistributionKind::kUniform, 2, 6),
                                Continuous(DistributionKind::kLogUniform, 1e-10, 1e-6)});
  const Samples samples = DrawSamples(d);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(n));
  std::set<int> uniformStrata, logStrata;
  for (const std::vector<double>& variant : samples) {
    // The stratum for the uniform input on [2, 6] is floor((v - 2) / 4 * 40), so v = 3.05 gives
    // 10.5 and stratum 10. The log-uniform input spans four decades, so v = 1e-8 gives log(100) /
    // log(1e4) * 40 = 20.
    uniformStrata.insert(static_cast<int>(std::floor((variant[0] - 2) / 4 * n)));
    logStrata.insert(
        static_cast<int>(std::floor(std::log(variant[1] / 1e-10) / std::log(1e4) * n)));
  }
  // Forty distinct strata among forty samples means exactly one per stratum. The first and last
  // being 0 and 39 shows no uniform value fell outside [2, 6].
  EXPECT_EQ(uniformStrata.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(logStrata.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(*uniformStrata.begin(), 0);
  EXPECT_EQ(*uniformStrata.rbegin(), n - 1);
}

TEST(Sampling, TheSameSeedGivesTheSameSamplesAnotherSeedOthers) {
  for (SamplingMethod method : {SamplingMethod::kLatinHypercube, SamplingMethod::kRandom}) {
    // inputs is an initializer list, and each Sweep call copies it into a new vector.
    const auto inputs = {Continuous(DistributionKind::kNormal, 0, 10, 5, 2),
                         Continuous(DistributionKind::kTriangular, 1, 3, 2)};
    const Samples first = DrawSamples(Sweep(method, 20, inputs, 11));
    EXPECT_EQ(first, DrawSamples(Sweep(method, 20, inputs, 11)));
    // The seed must change the result, not just be carried along.
    EXPECT_NE(first, DrawSamples(Sweep(method, 20, inputs, 12)));
  }
}

TEST(Sampling, EverySampleLiesWithinItsBoundsAndLogarithmicOnesArePositive) {
  const std::vector<Distribution> inputs{
      Continuous(DistributionKind::kLogNormal, 1e-9, 1e-7, 1e-8, 3),
      Continuous(DistributionKind::kLogUniform, 1e-12, 1e-3),
      Continuous(DistributionKind::kNormal, -1, 1, 3, 1),  // bounds far in one tail
      Continuous(DistributionKind::kTriangular, 0, 10, 10),
      Continuous(DistributionKind::kUniform, -5, 5)};
  for (SamplingMethod method : {SamplingMethod::kLatinHypercube, SamplingMethod::kRandom}) {
    for (const std::vector<double>& variant : DrawSamples(Sweep(method, 500, inputs))) {
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_GE(variant[i], inputs[i].min) << "input " << i;
        EXPECT_LE(variant[i], inputs[i].max) << "input " << i;
      }
      EXPECT_GT(variant[0], 0);
      EXPECT_GT(variant[1], 0);
    }
  }
}

// With 1001 sorted values the median is index 500, which nth_element puts in place. Centre 2 is
// the median the samples must reach, within 1 percent.
TEST(Sampling, ALogNormalSampleHasItsMedianInTheMiddle) {
  const Samples samples =
      DrawSamples(Sweep(SamplingMethod::kLatinHypercube, 1001,
                        {Continuous(DistributionKind::kLogNormal, 1e-3, 1e3, 2, 3)}));
  std::vector<double> values;
  for (const auto& variant : samples)
    values.push_back(variant[0]);
  std::nth_element(values.begin(), values.begin() + 500, values.end());
  EXPECT_NEAR(values[500], 2, 0.02);
}

TEST(Sampling, TheGridTakesEveryCombinationOfTheListsOnce) {
  // The last list varies fastest: 3 times 2 gives the 6 variants the plan asks for, each pair
  // once.
  SamplingPlan d = Sweep(SamplingMethod::kGrid, 6, {List({1, 2, 3}), List({10, 20})});
  const Samples samples = DrawSamples(d);
  const Samples expected{{1, 10}, {1, 20}, {2, 10}, {2, 20}, {3, 10}, {3, 20}};
  EXPECT_EQ(samples, expected);
}

TEST(Sampling, AListSampledByLatinHypercubeTakesItsValuesInEqualShares) {
  // Nine variants over three listed values give each value exactly three draws.
  const Samples samples =
      DrawSamples(Sweep(SamplingMethod::kLatinHypercube, 9, {List({0.25, 0.5, 1})}));
  std::multiset<double> drawn;
  for (const auto& variant : samples)
    drawn.insert(variant[0]);
  EXPECT_EQ(drawn.count(0.25), 3u);
  EXPECT_EQ(drawn.count(0.5), 3u);
  EXPECT_EQ(drawn.count(1), 3u);
}

TEST(Distribution, TheNormalQuantileInvertsTheCumulativeFunction) {
  // Dividing by p makes this a relative check, which still means something at p = 1e-12.
  for (double p : {1e-12, 1e-6, 0.01, 0.02425, 0.3, 0.5, 0.9, 0.999999})
    EXPECT_NEAR(NormalCdf(NormalQuantile(p)) / p, 1, 1e-9) << p;
  EXPECT_NEAR(NormalQuantile(0.975), 1.959963984540054, 1e-12);
}

}  // namespace
}  // namespace corvane
