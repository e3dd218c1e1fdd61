#pragma once

// Which entries of a system's Jacobian can be nonzero, and which columns can
// be found together by difference quotients. The rooms' Jacobians are sparse:
// slabs and particle shells are chains, and each chain's faces couple to the
// air. Found by probing the derivative, so the pattern needs no knowledge of
// the rate equations.

#include <vector>

#include "engine/derivative_system.h"

namespace corvane {

struct JacobianPattern {
  // Compressed columns: the rows of column j are rows[columnStarts[j] ..
  // columnStarts[j + 1] - 1], ascending; every diagonal entry is present.
  std::vector<int> columnStarts;
  std::vector<int> rows;
  // Columns whose row sets do not overlap: one perturbed evaluation finds
  // all the columns of a group.
  std::vector<std::vector<int>> groups;

  int nonzeros() const { return static_cast<int>(rows.size()); }
};

// Probes f at positive states of the given magnitudes (one per variable), at
// a time within each stretch between its switch times and at times spread
// over a run of `duration` hours, perturbing one variable at a time; an entry
// belongs to the pattern when some probe changes it. Finding and holding the
// pattern takes memory in proportion to its entries and to n, never n * n; the
// probes cost n evaluations of f per probe time.
// The probe times: one inside each stretch between the (positive) switch
// times and one after the last; and, for jumps the system does not declare,
// nine times spread evenly over the run.
std::vector<double> ProbeTimes(const DerivativeSystem& f, double duration);

JacobianPattern ProbeJacobianPattern(const DerivativeSystem& f,
                                     const std::vector<double>& magnitudes, double duration);

}  // namespace corvane
