#include "compiler/refine_layers.h"

#include <gtest/gtest.h>

#include <numeric>

#include "compiler/compile.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

// A floor, a painted board (a double layer) and a Langmuir sink after them,
// cut three times finer: the layers' variables stay in their order and grow
// threefold, the sink moves up behind them, every sub-slice starts at its
// slice's value, and the state brought back is the model's own.
TEST(RefineLayers, CutsEverySliceAndMovesTheVariablesAfterIt) {
  ModelDocument document = ValidModel();
  std::vector<std::string> floor = Layer("S", "Floor", "10", "0.004", "1e-10");
  for (int slice = 0; slice < 10; ++slice)
    floor[9 + slice] = std::to_string(100 * (slice + 1));
  AddComponent(document, TableId::KD, floor);
  AddComponent(document, TableId::KD, Layer("D1/top", "Paint", "6", "0.0001", "1e-8", "Top"));
  AddComponent(document, TableId::KD, Layer("D1/btm", "Board", "6"));
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "0.5", "0.05", "7"});
  const CompileResult result = CompileModel(document);
  ASSERT_TRUE(result.compiled);
  const CompiledModel& model = *result.compiled;

  const RefinedModel refined = RefineLayers(model, 3);
  const model_t& fine = refined.compiled.model;
  EXPECT_EQ(fine.dim, 1 + 3 * 30 + 1);
  EXPECT_EQ(refined.compiled.y.size(), 92u);
  EXPECT_EQ(fine.SRC_KD[0].eqx, 2);
  EXPECT_EQ(fine.SRC_KD2[0].L_top.eqx, 32);
  EXPECT_EQ(fine.SRC_KD2[0].L_bottom.eqx, 62);
  EXPECT_EQ(fine.Sink_2[0].eqx, 92);
  EXPECT_EQ(refined.compiled.y[91], 7);

  const ss_type& original = model.model.SRC_KD[0];
  const ss_type& cut = fine.SRC_KD[0];
  ASSERT_EQ(cut.nLL, 30);
  ASSERT_EQ(cut.dLL.size(), 30u);
  for (int k = 0; k < 30; ++k) {
    EXPECT_DOUBLE_EQ(cut.dLL[k], original.dLL[k / 3] / 3) << k;
    EXPECT_EQ(refined.compiled.y[cut.eqx - 1 + k], 100 * (k / 3 + 1)) << k;
  }
  EXPECT_NEAR(std::accumulate(cut.dLL.begin(), cut.dLL.end(), 0.0), 0.004, 1e-15);
  EXPECT_EQ(cut.Attr.top_exposed, original.Attr.top_exposed);

  y_type back(model.y.size());
  ProjectState(refined, refined.compiled.y.data(), back.data());
  EXPECT_EQ(back, model.y);

  // A slice brought back is the average of its sub-slices.
  y_type changed = refined.compiled.y;
  changed[cut.eqx - 1] = 0;
  changed[cut.eqx] = 30;
  changed[cut.eqx + 1] = 60;
  ProjectState(refined, changed.data(), back.data());
  EXPECT_EQ(back[original.eqx - 1], 30);
}

// Graded, the slice behind the 1 micron face slice of a uniformly sliced
// layer starts with sub-slices as thin as the face slice's own and doubles
// every `subSlices` of them; it still fills its slice, and its average is
// taken by thickness.
TEST(RefineLayers, GradedSubSlicesGrowFromTheFaceAndAverageByThickness) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Board", "10", "0.003", "1e-8", "Top"));
  const CompiledModel model = *CompileModel(document).compiled;
  const ss_type& original = model.model.SRC_KD[0];  // 1 micron, then nine of 333 microns
  const RefinedModel refined = RefineLayers(model, 4, true);
  const ss_type& cut = refined.compiled.model.SRC_KD[0];

  const int behind = refined.count[original.eqx];  // the slice behind the face slice
  EXPECT_GT(behind, 4);
  EXPECT_EQ(cut.nLL, 4 + behind + 8 * 4);
  const double* parts = cut.dLL.data() + 4;
  EXPECT_NEAR(parts[0], original.dLL[0] / 4, 0.05 * original.dLL[0] / 4);  // filled out exactly
  EXPECT_NEAR(parts[4] / parts[0], 2, 1e-12);
  EXPECT_NEAR(std::accumulate(parts, parts + behind, 0.0), original.dLL[1], 1e-18);

  // A profile that is linear in depth averages to its value at the slice's middle.
  y_type fine = refined.compiled.y;
  double depth = original.dLL[0];
  for (int part = 0; part < behind; ++part) {
    fine[cut.eqx - 1 + 4 + part] = depth + parts[part] / 2;
    depth += parts[part];
  }
  y_type back(model.y.size());
  ProjectState(refined, fine.data(), back.data());
  EXPECT_NEAR(back[original.eqx], original.dLL[0] + original.dLL[1] / 2, 1e-15);
}

}  // namespace
}  // namespace corvane
