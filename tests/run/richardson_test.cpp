// Richardson extrapolation of two grids' answers: the leading square term of
// the slicing error cancels, the start row is the fine grid's, and amounts
// that cannot be negative are not pushed below zero.

#include <gtest/gtest.h>

#include "run/richardson.h"

namespace corvane {
namespace {

// One column whose rows are limit + c h^2 for the grid's cut h.
RecordedTable Table(const std::vector<double>& limits, const std::vector<double>& c, double h) {
  RecordedTable table;
  table.Reset({{"Air", "ug/m3"}});
  for (std::size_t row = 0; row < limits.size(); ++row) {
    const double value = limits[row] + c[row] * h * h;
    table.Append(static_cast<double>(row), std::span<const double>(&value, 1));
  }
  return table;
}

TEST(Richardson, TheSquareTermCancelsAfterTheStartRow) {
  const std::vector<double> limits{5, 2.5, -1.25, 0.0};
  const std::vector<double> c{1, 0.3, -7, 2};
  const RecordedTable answer = Extrapolated(Table(limits, c, 2), Table(limits, c, 1), false);
  ASSERT_EQ(answer.values[0].size(), limits.size());
  EXPECT_DOUBLE_EQ(answer.values[0][0], limits[0] + c[0]);  // the fine grid's own start
  for (std::size_t row = 1; row < limits.size(); ++row)
    EXPECT_NEAR(answer.values[0][row], limits[row], 1e-14) << row;
  EXPECT_EQ(answer.times, Table(limits, c, 1).times);
}

TEST(Richardson, NonNegativeAmountsKeepTheFineValueWhereTheExtrapolationWouldBeNegative) {
  // Coarse 1.0, fine 0.1: the extrapolation 0.1 - 0.9 / 3 = -0.2.
  const RecordedTable coarse = Table({0, 1.0}, {0, 0}, 1);
  const RecordedTable fine = Table({0, 0.1}, {0, 0}, 1);
  EXPECT_DOUBLE_EQ(Extrapolated(coarse, fine, true).values[0][1], 0.1);
  EXPECT_DOUBLE_EQ(Extrapolated(coarse, fine, false).values[0][1], -0.2);
  EXPECT_EQ(ExtrapolatedState({1.0, 3.0}, {0.1, 2.0}), (y_type{0.1, 2.0 - 1.0 / 3}));
}

}  // namespace
}  // namespace corvane
