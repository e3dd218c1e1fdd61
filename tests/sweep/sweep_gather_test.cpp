// Gathering a sweep of more variants than are read at once: the statistics
// and correlations over every block, with a failed variant in between.
#include "sweep/sweep_gather.h"

#include <gtest/gtest.h>

#include "document/model_file.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// 600 variants, the room volume 1, 2 ... 600 (a grid over one list); variant
// v's air concentration is v at each of its 11 output times. Variant 300 has
// not run.
class SweepGather : public TemporaryFolderTest {
 protected:
  static constexpr int kVariants = 600;
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    std::string volumes;
    for (int v = 1; v <= kVariants; ++v)
      volumes += (v > 1 ? "," : "") + std::to_string(v);
    Write("sweep.toml",
          "model = \"m.svoc\"\nsummarise = [\"Air\"]\n[sampling]\nmethod = \"grid\"\n[[input]]\n"
          "table = \"Building\"\nrow = \"Room volume\"\ndistribution = \"list\"\nvalues = [" +
              volumes + "]\n");
    ModelDocument model = ValidModel();
    model.outputPoints = 0;  // 10 points
    const std::string modelBytes = ModelFileBytes(model);
    fs::create_directories(folder_ / "runs");
    // Written without waiting for the disk: a test folder need not outlive a crash.
    for (int v = 1; v <= kVariants; ++v) {
      const VariantFiles files = FilesOfVariant(folder_, v, kVariants);
      ASSERT_TRUE(WriteFileAtomically(files.model, modelBytes, Durability::kDeferred).ok());
      if (v == 300) continue;
      std::string table = "time (h),Air (ug/m3)\n";
      for (int k = 0; k <= 10; ++k)
        table += std::to_string(10 * k) + "," + std::to_string(v) + "\n";
      ASSERT_TRUE(WriteFileAtomically(files.concentrationCsv, table, Durability::kDeferred).ok());
    }
  }
};

TEST_F(SweepGather, EveryBlockOfVariantsCountsInItsOrder) {
  GatherOutcome outcome;
  ASSERT_TRUE(GatherSweep(folder_, outcome, 2).ok());
  EXPECT_EQ(outcome.complete, kVariants - 1);
  ASSERT_EQ(outcome.failed.size(), 1u);
  EXPECT_EQ(outcome.failed[0].variant, 300);
  ASSERT_EQ(outcome.summary.columns.size(), 1u);
  const ColumnSummary& air = outcome.summary.columns[0];
  ASSERT_EQ(air.mean.size(), 11u);
  for (std::size_t k = 0; k < 11; ++k) {
    EXPECT_DOUBLE_EQ(air.mean[k], (600.0 * 601 / 2 - 300) / 599);
    EXPECT_DOUBLE_EQ(air.p50[k], 301);  // the 300th of 1 ... 299, 301 ... 600
    EXPECT_DOUBLE_EQ(air.p5[k], 30.9);  // 29.9 of the way from the 30th to the 31st
    EXPECT_DOUBLE_EQ(air.p95[k], 570.1);
    EXPECT_DOUBLE_EQ(air.p2_5[k], 15.95);
    EXPECT_DOUBLE_EQ(air.p25[k], 150.5);
    EXPECT_DOUBLE_EQ(air.p75[k], 450.5);
    EXPECT_DOUBLE_EQ(air.p97_5[k], 585.05);
  }
  // Each variant's air concentration rises with its own room volume.
  ASSERT_EQ(outcome.sensitivity.size(), 1u);
  EXPECT_DOUBLE_EQ(outcome.sensitivity[0].atLastTime[0], 1);
  EXPECT_DOUBLE_EQ(outcome.sensitivity[0].timeAverage[0], 1);
}

// A variant with as many output times as the others, but other ones, is
// left out: its numbers belong to no time of the summary.
TEST_F(SweepGather, AVariantAtOtherOutputTimesIsLeftOutAndSaysSo) {
  std::string table = "time (h),Air (ug/m3)\n";
  for (int k = 0; k <= 10; ++k)
    table += std::to_string(10 * k + 5) + ",400\n";
  ASSERT_TRUE(
      WriteFileAtomically(FilesOfVariant(folder_, 400, kVariants).concentrationCsv, table).ok());
  GatherOutcome outcome;
  ASSERT_TRUE(GatherSweep(folder_, outcome, 2).ok());
  ASSERT_EQ(outcome.failed.size(), 2u);
  EXPECT_FALSE(outcome.failed[0].otherTimes);
  EXPECT_EQ(outcome.failed[1].variant, 400);
  EXPECT_TRUE(outcome.failed[1].otherTimes);
  EXPECT_EQ(outcome.failed[1].reason, "its output times differ from those of variant 1");
}

}  // namespace
}  // namespace corvane
