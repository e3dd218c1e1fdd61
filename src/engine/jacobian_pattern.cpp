#include "engine/jacobian_pattern.h"

#include <algorithm>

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

// Distinct positive values of the given magnitudes, so that no difference
// cancels by accident.
std::vector<double> ProbeState(const std::vector<double>& magnitudes, int n) {
  std::vector<double> y(n);
  for (int i = 0; i < n; ++i) {
    const double m =
        i < static_cast<int>(magnitudes.size()) && magnitudes[i] > 0 ? magnitudes[i] : 1.0;
    y[i] = m * (1 + 0.1 * (i % 7));
  }
  return y;
}

// Adds to column j the rows whose rate a probe changed and that it does not
// hold yet (member[i] == j: row i is in column j). It compares all n rates
// for each of the n probes per probe time; kept out of line, its loop holds
// its pointers in registers.
[[gnu::noinline]] void AddChangedRows(const double* base, const double* changed, int n, int j,
                                      int* member, std::vector<int>& column) {
  for (int i = 0; i < n; ++i)
    if (changed[i] != base[i] && member[i] != j) {
      member[i] = j;
      column.push_back(i);
    }
}

// The rows of each column (unordered, each once): the diagonal, and every row
// that a probe of the column changes at one of the times.
std::vector<std::vector<int>> ProbeColumns(const DerivativeSystem& f, std::vector<double> y,
                                           const std::vector<double>& times) {
  const int n = f.size();
  std::vector<std::vector<int>> columns(n);
  for (int j = 0; j < n; ++j)
    columns[j].push_back(j);
  // Only the column at hand is marked, so the marks take n entries, not n * n.
  std::vector<int> member(n, -1);
  std::vector<double> base(n), changed(n);
  for (double t : times) {
    f.EvalDerivatives(t, y.data(), base.data());
    for (int j = 0; j < n; ++j) {
      for (int i : columns[j])
        member[i] = j;
      const double kept = y[j];
      y[j] = kept * 1.001;
      f.EvalDerivatives(t, y.data(), changed.data());
      y[j] = kept;
      AddChangedRows(base.data(), changed.data(), n, j, member.data(), columns[j]);
    }
  }
  return columns;
}

// Greedy grouping: a column joins the first group none of whose rows it has.
// The groups that use each row are listed per row (as many entries as the
// pattern has), so finding a column's first free group touches only the
// groups that share one of its rows.
std::vector<std::vector<int>> GroupColumns(const JacobianPattern& p, int n) {
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<int>> groupsOfRow(n);
  std::vector<int> takenFor;  // takenFor[g] == j: group g has a row of column j
  for (int j = 0; j < n; ++j) {
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      for (int g : groupsOfRow[p.rows[k]])
        takenFor[g] = j;
    std::size_t g = 0;
    while (g < groups.size() && takenFor[g] == j)
      ++g;
    if (g == groups.size()) {
      groups.emplace_back();
      takenFor.push_back(-1);
    }
    groups[g].push_back(j);
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      groupsOfRow[p.rows[k]].push_back(static_cast<int>(g));
  }
  return groups;
}

}  // namespace

JacobianPattern ProbeJacobianPattern(const DerivativeSystem& f,
                                     const std::vector<double>& magnitudes, double duration) {
  const int n = f.size();
  std::vector<std::vector<int>> columns =
      ProbeColumns(f, ProbeState(magnitudes, n), ProbeTimes(f, duration));

  JacobianPattern p;
  p.columnStarts.reserve(n + 1);
  p.columnStarts.push_back(0);
  for (std::vector<int>& column : columns) {
    std::sort(column.begin(), column.end());
    p.rows.insert(p.rows.end(), column.begin(), column.end());
    p.columnStarts.push_back(static_cast<int>(p.rows.size()));
    std::vector<int>().swap(column);  // the compressed copy replaces it
  }
  p.groups = GroupColumns(p, n);
  return p;
}

}  // namespace corvane
