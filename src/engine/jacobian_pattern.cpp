#include "engine/jacobian_pattern.h"

#include "engine/switch_times.h"

namespace corvane {
namespace {

// A time inside each stretch between the (positive) switch times and one
// after the last; and, for jumps the system does not declare, nine times
// spread evenly over the run.
std::vector<double> ProbeTimes(const DerivativeSystem& f, double duration) {
  std::vector<double> times;
  for (int k = 0; k <= 8; ++k)
    times.push_back(duration * k / 8);
  double previous = 0;
  for (double t : SwitchesAfterStart(f)) {
    times.push_back((previous + t) / 2);
    previous = t;
  }
  times.push_back(previous + 1);
  return times;
}

// Greedy grouping: a column joins the first group none of whose rows it has.
std::vector<std::vector<int>> GroupColumns(const JacobianPattern& p, int n) {
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<bool>> used;  // rows taken, per group
  for (int j = 0; j < n; ++j) {
    std::size_t g = 0;
    for (; g < groups.size(); ++g) {
      bool free = true;
      for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1] && free; ++k)
        free = !used[g][p.rows[k]];
      if (free) break;
    }
    if (g == groups.size()) {
      groups.emplace_back();
      used.emplace_back(n, false);
    }
    groups[g].push_back(j);
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      used[g][p.rows[k]] = true;
  }
  return groups;
}

}  // namespace

JacobianPattern ProbeJacobianPattern(const DerivativeSystem& f,
                                     const std::vector<double>& magnitudes, double duration) {
  const int n = f.size();
  std::vector<std::vector<bool>> entry(n, std::vector<bool>(n, false));
  for (int j = 0; j < n; ++j)
    entry[j][j] = true;

  // Distinct positive values, so that no difference cancels by accident.
  std::vector<double> y(n), base(n), changed(n);
  for (int i = 0; i < n; ++i) {
    const double m = i < static_cast<int>(magnitudes.size()) && magnitudes[i] > 0 ? magnitudes[i]
                                                                                  : 1.0;
    y[i] = m * (1 + 0.1 * (i % 7));
  }
  for (double t : ProbeTimes(f, duration)) {
    f.EvalDerivatives(t, y.data(), base.data());
    for (int j = 0; j < n; ++j) {
      const double kept = y[j];
      y[j] = kept * 1.001;
      f.EvalDerivatives(t, y.data(), changed.data());
      y[j] = kept;
      for (int i = 0; i < n; ++i)
        if (changed[i] != base[i]) entry[i][j] = true;
    }
  }

  JacobianPattern p;
  p.columnStarts.push_back(0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i)
      if (entry[i][j]) p.rows.push_back(i);
    p.columnStarts.push_back(static_cast<int>(p.rows.size()));
  }
  p.groups = GroupColumns(p, n);
  return p;
}

}  // namespace corvane
