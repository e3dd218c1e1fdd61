/*
 * Combines the outputs of a coarse grid and a grid twice as fine by Richardson extrapolation,
 * column by column for recorded tables and entry by entry for a state. Both paths go through one
 * helper, which can keep the fine value where the result would be negative.
 */
#include "run/richardson.h"

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

double Extrapolate(double coarse, double fine, bool nonNegative) {
  // With order 2 the divisor is 3. For coarse 4 and fine 5 this gives 5 + 1/3, about 5.33.
  const double answer = fine + (fine - coarse) / (std::pow(2.0, kSlicingErrorOrder) - 1);
  return nonNegative && answer < 0 ? fine : answer;
}

}  // namespace

RecordedTable Extrapolated(const RecordedTable& coarse, const RecordedTable& fine,
                           bool nonNegative) {
  RecordedTable answer = fine;
  for (std::size_t column = 0; column < answer.values.size(); ++column) {
    std::vector<double>& values = answer.values[column];
    const std::vector<double>& before = coarse.values[column];
    const std::size_t rows = std::min(values.size(), before.size());
    // Row 0 and any rows past the shorter table keep the fine grid's values.
    for (std::size_t row = 1; row < rows; ++row)
      values[row] = Extrapolate(before[row], values[row], nonNegative);
  }
  return answer;
}

y_type ExtrapolatedState(const y_type& coarse, const y_type& fine) {
  y_type answer = fine;
  for (std::size_t i = 0; i < answer.size() && i < coarse.size(); ++i)
    answer[i] = Extrapolate(coarse[i], fine[i], true);
  return answer;
}

}  // namespace corvane
