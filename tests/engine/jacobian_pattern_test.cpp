// The probed Jacobian pattern: the structure of a room's Jacobian, columns
// grouped where they share no row, and the same pattern as probing into a
// dense n x n grid (kept here as the reference) finds.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "engine/jacobian_pattern.h"
#include "engine/model_derivatives.h"
#include "engine/state_scales.h"
#include "engine/test_models.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The pattern as it was found before it was stored sparse: every probe into a
// dense grid of n x n entries, then compressed, and columns grouped greedily
// with a row set of n per group.
JacobianPattern DenseProbedPattern(const DerivativeSystem& f, const std::vector<double>& magnitudes,
                                   double duration) {
  const int n = f.size();
  const std::vector<double> times = ProbeTimes(f, duration);

  std::vector<std::vector<bool>> entry(n, std::vector<bool>(n, false));
  for (int j = 0; j < n; ++j)
    entry[j][j] = true;
  std::vector<double> y(n), base(n), changed(n);
  for (int i = 0; i < n; ++i) {
    const double m =
        i < static_cast<int>(magnitudes.size()) && magnitudes[i] > 0 ? magnitudes[i] : 1.0;
    y[i] = m * (1 + 0.1 * (i % 7));
  }
  for (double t : times) {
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
  std::vector<std::vector<bool>> used;
  for (int j = 0; j < n; ++j) {
    std::size_t g = 0;
    for (; g < p.groups.size(); ++g) {
      bool free = true;
      for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1] && free; ++k)
        free = !used[g][p.rows[k]];
      if (free) break;
    }
    if (g == p.groups.size()) {
      p.groups.emplace_back();
      used.emplace_back(n, false);
    }
    p.groups[g].push_back(j);
    for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
      used[g][p.rows[k]] = true;
  }
  return p;
}

TEST(JacobianPattern, ChainsCoupledToTheAirWithColumnsGroupedWhereTheyDoNotOverlap) {
  // A layer exposed on its top face only, removed at 5 h, and a Langmuir sink.
  CompiledModel c = test::Room(50, 1, 1, 10, 10);
  test::AddSingleLayer(c, {.top = true, .bottom = false, .t_stop = 5, .C0 = 1e6});
  test::AddSink(c, 'L', 10, 0.5, 0.05);
  const ModelDerivatives f(c.model);
  const JacobianPattern p = ProbeJacobianPattern(f, y_type(c.model.dim, 1.0), 10);

  auto has = [&](int row, int column) {
    for (int k = p.columnStarts[column]; k < p.columnStarts[column + 1]; ++k)
      if (p.rows[k] == row) return true;
    return false;
  };
  const int sink = 11;
  for (int i = 0; i < c.model.dim; ++i)
    for (int j = 0; j < c.model.dim; ++j) {
      const bool air = (i == 0 && (j == 1 || j == sink)) || (j == 0 && (i == 1 || i == sink));
      const bool chain = i >= 1 && i <= 10 && j >= 1 && j <= 10 && std::abs(i - j) <= 1;
      EXPECT_EQ(has(i, j), i == j || air || chain) << "row " << i << ", column " << j;
    }

  // Every column in exactly one group, and no row twice within a group.
  std::vector<int> seen(c.model.dim, 0);
  for (const std::vector<int>& group : p.groups) {
    std::vector<int> rows(c.model.dim, 0);
    for (int j : group) {
      ++seen[j];
      for (int k = p.columnStarts[j]; k < p.columnStarts[j + 1]; ++k)
        EXPECT_EQ(++rows[p.rows[k]], 1) << "row " << p.rows[k] << " twice in a group";
    }
  }
  EXPECT_EQ(seen, std::vector<int>(c.model.dim, 1));
  EXPECT_LE(p.groups.size(), 4u);
}

CompiledModel CompiledFile(const fs::path& path) {
  ModelDocument document;
  EXPECT_TRUE(LoadRowLabels(document, fs::path(CORVANE_DATA) / "int" / "sub0").ok());
  EXPECT_TRUE(ReadModel(path, document).ok()) << path;
  CompileResult result = CompileModel(document);
  EXPECT_TRUE(result.compiled.has_value()) << path;
  return result.compiled ? *result.compiled : CompiledModel{};
}

TEST(JacobianPattern, SameEntriesAndGroupsAsTheDenseProbeOnEveryTestModel) {
  const fs::path demos = fs::path(CORVANE_DATA) / "work" / "Demos";
  const std::vector<std::pair<std::string, CompiledModel>> models = {
      {"every kind", test::EveryKind(100, 10)},
      {"every kind without pulses", test::EveryKind(100, 10, false)},
      {"forty layers", test::ManyLayers(40, 100, 10)},
      {"full fixture", CompiledFile(fs::path(CORVANE_FIXTURES) / "full.svoc")},
      {"fragrance", CompiledFile(demos / "Fragrance with Langmuir and Freundlich sinks.svoc")},
      {"particle board", CompiledFile(demos / "Particle board sealed after a month.svoc")},
      {"dust", CompiledFile(demos / "Settled dust and airborne particles.svoc")},
      {"vinyl", CompiledFile(demos / "Vinyl flooring and sorbing walls.svoc")},
  };
  for (const auto& [name, c] : models) {
    SCOPED_TRACE(name);
    ASSERT_GT(c.model.dim, 1);
    const ModelDerivatives f(c.model);
    const std::vector<double> scales = StateScales(c.model, c.y);
    const double duration = c.model.Np * c.model.dt;
    const JacobianPattern sparse = ProbeJacobianPattern(f, scales, duration);
    const JacobianPattern dense = DenseProbedPattern(f, scales, duration);
    EXPECT_EQ(sparse.columnStarts, dense.columnStarts);
    EXPECT_EQ(sparse.rows, dense.rows);
    EXPECT_EQ(sparse.groups, dense.groups);
    EXPECT_GT(sparse.nonzeros(), c.model.dim);  // the chains couple, not just the diagonal
  }
}

}  // namespace
}  // namespace corvane
