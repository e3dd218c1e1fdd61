/*
 * Tests the statistics helpers on small samples whose results can be worked by hand.
 */
#include "study/statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

TEST(Statistics, MeanDeviationAndPercentilesOfASmallSample) {
  const std::vector<double> values{4, 1, 3, 2, 5};
  EXPECT_DOUBLE_EQ(Mean(values), 3);
  // The deviations from 3 square to 4 + 1 + 0 + 1 + 4 = 10, and dividing by n - 1 = 4 gives 2.5.
  // With a single value the result is 0.
  EXPECT_DOUBLE_EQ(StandardDeviation(values), std::sqrt(2.5));
  const std::vector<double> sorted{1, 2, 3, 4, 5};
  EXPECT_DOUBLE_EQ(PercentileOfSorted(sorted, 0.5), 3);
  // Interpolation at position p (n - 1): 0.05 * 4 = 0.2 lies between 1 and 2, giving 1.2, and 0.95
  // * 4 = 3.8 gives 4.8.
  EXPECT_DOUBLE_EQ(PercentileOfSorted(sorted, 0.05), 1.2);  // between the two smallest
  EXPECT_DOUBLE_EQ(PercentileOfSorted(sorted, 0.95), 4.8);
  EXPECT_DOUBLE_EQ(PercentileOfSorted({7}, 0.95), 7);
  EXPECT_DOUBLE_EQ(StandardDeviation({7}), 0);
}

TEST(Statistics, SpearmanSeesAnyMonotoneRelationAsPlusOrMinusOne) {
  const std::vector<double> x{1e-9, 3e-9, 2e-8, 5e-10, 1e-7};
  std::vector<double> rising, falling;
  for (double v : x) {
    // log(v) + v * 1e9 rises with v but is far from linear, which only a rank correlation sees as
    // exactly 1.
    rising.push_back(std::log(v) + v * 1e9);
    falling.push_back(1 / v);
  }
  EXPECT_DOUBLE_EQ(SpearmanCorrelation(x, rising), 1);
  EXPECT_DOUBLE_EQ(SpearmanCorrelation(x, falling), -1);
  EXPECT_TRUE(std::isnan(SpearmanCorrelation(x, {2, 2, 2, 2, 2})));  // output does not vary
}

TEST(Statistics, SpearmanGivesTiedValuesTheirMeanRank) {
  // Ranks of y: 1, 2.5, 2.5, 4 against x's 1, 2, 3, 4.
  const double r = SpearmanCorrelation({1, 2, 3, 4}, {10, 20, 20, 30});
  // Rank deviations from 2.5: x gives -1.5, -0.5, 0.5, 1.5 and y gives -1.5, 0, 0, 1.5. Their
  // products sum to 4.5, against sums of squares of 5 and 4.5.
  EXPECT_NEAR(r, 4.5 / std::sqrt(5 * 4.5), 1e-15);
}

TEST(Statistics, TheTimeAverageIntegratesOverUnequalSteps) {
  // The trapezoid areas are 1 over [0, 1] and 4 over [1, 3], so the average over 3 hours is 5/3. A
  // single point returns its own value.
  EXPECT_DOUBLE_EQ(TimeAverage({0, 1, 3}, {0, 2, 2}), (1 + 4) / 3.0);
  EXPECT_DOUBLE_EQ(TimeAverage({5}, {9}), 9);
}

}  // namespace
}  // namespace corvane
