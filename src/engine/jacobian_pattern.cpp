#include "engine/jacobian_pattern.h"

#include <algorithm>
#include <numeric>

#include "engine/switch_times.h"

namespace corvane {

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

namespace {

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

// Compressed columns: the rows of column j are rows[starts[j] .. starts[j + 1] - 1].
struct Columns {
  std::vector<int> starts;
  std::vector<int> rows;
};

// Appends the rows, ascending, whose rate a probe of column j changed and
// that the column does not hold yet (member[i] == j: row i is in column j).
// It compares all n rates for each of the n probes per probe time; kept out
// of line, its loop holds its pointers in registers.
[[gnu::noinline]] void AddChangedRows(const double* base, const double* changed, int n, int j,
                                      int* member, std::vector<int>& rows) {
  for (int i = 0; i < n; ++i)
    if (changed[i] != base[i] && member[i] != j) {
      member[i] = j;
      rows.push_back(i);
    }
}

// Merges the rows found at one probe time into the columns, in place and
// without a second copy: from the last column to the first, each column's
// rows move up by the rows found before it, merged from the top down with the
// column's own found rows (both ascending).
void MergeFound(Columns& pattern, const Columns& found) {
  std::vector<int>& rows = pattern.rows;
  int oldEnd = static_cast<int>(rows.size());
  rows.resize(rows.size() + found.rows.size());
  int out = static_cast<int>(rows.size());
  for (int j = static_cast<int>(pattern.starts.size()) - 2; j >= 0; --j) {
    pattern.starts[j + 1] = out;
    const int oldBegin = pattern.starts[j];
    int a = oldEnd;
    for (int b = found.starts[j + 1]; b > found.starts[j];)
      rows[--out] = a > oldBegin && rows[a - 1] > found.rows[b - 1] ? rows[--a] : found.rows[--b];
    while (a > oldBegin)
      rows[--out] = rows[--a];
    oldEnd = oldBegin;
  }
}

// The diagonal, and every row that a probe of a column changes at one of the
// times. Each probe time's new rows are merged in after it, so that the
// columns and the rows found take memory in proportion to the entries.
Columns ProbeColumns(const DerivativeSystem& f, std::vector<double> y,
                     const std::vector<double>& times) {
  const int n = f.size();
  Columns pattern{std::vector<int>(n + 1), std::vector<int>(n)};
  std::iota(pattern.starts.begin(), pattern.starts.end(), 0);
  std::iota(pattern.rows.begin(), pattern.rows.end(), 0);
  // Only the column at hand is marked, so the marks take n entries, not n * n.
  std::vector<int> member(n, -1);
  std::vector<double> base(n), changed(n);
  Columns found{std::vector<int>(n + 1), {}};
  for (double t : times) {
    f.EvalDerivatives(t, y.data(), base.data());
    found.rows.clear();
    for (int j = 0; j < n; ++j) {
      for (int k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k)
        member[pattern.rows[k]] = j;
      found.starts[j] = static_cast<int>(found.rows.size());
      const double kept = y[j];
      y[j] = kept * 1.001;
      f.EvalDerivatives(t, y.data(), changed.data());
      y[j] = kept;
      AddChangedRows(base.data(), changed.data(), n, j, member.data(), found.rows);
    }
    found.starts[n] = static_cast<int>(found.rows.size());
    if (!found.rows.empty()) MergeFound(pattern, found);
  }
  return pattern;
}

// Greedy grouping: a column joins the first group none of whose rows it has.
// The groups that use each row are listed per row, in one array with room for
// every column that holds the row (as many entries as the pattern has), so
// finding a column's first free group touches only the groups that share
// one of its rows.
std::vector<std::vector<int>> GroupColumns(const JacobianPattern& p, int n) {
  std::vector<int> listStart(n + 1, 0);
  for (int i : p.rows)
    ++listStart[i + 1];
  std::partial_sum(listStart.begin(), listStart.end(), listStart.begin());
  std::vector<int> listEnd(listStart.begin(), listStart.end() - 1);
  std::vector<int> groupsOfRows(p.rows.size());

  std::vector<std::vector<int>> groups;
  std::vector<int> takenFor;  // takenFor[g] == j: group g has a row of column j
  for (int j = 0; j < n; ++j) {
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      for (int x = listStart[p.rows[k]]; x < listEnd[p.rows[k]]; ++x)
        takenFor[groupsOfRows[x]] = j;
    std::size_t g = 0;
    while (g < groups.size() && takenFor[g] == j)
      ++g;
    if (g == groups.size()) {
      groups.emplace_back();
      takenFor.push_back(-1);
    }
    groups[g].push_back(j);
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      groupsOfRows[listEnd[p.rows[k]]++] = static_cast<int>(g);
  }
  return groups;
}

}  // namespace

JacobianPattern ProbeJacobianPattern(const DerivativeSystem& f,
                                     const std::vector<double>& magnitudes, double duration) {
  const int n = f.size();
  Columns columns = ProbeColumns(f, ProbeState(magnitudes, n), ProbeTimes(f, duration));
  JacobianPattern p;
  p.columnStarts = std::move(columns.starts);
  p.rows = std::move(columns.rows);
  p.groups = GroupColumns(p, n);
  return p;
}

}  // namespace corvane
