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

}  // namespace
}  // namespace corvane
