// corvane-cli predict: bands from a fit's draws, run here or planned for GNU
// parallel and Slurm and gathered by the sweep commands to the same bands; a
// description or fit folder at fault leaves nothing behind.

#include <gtest/gtest.h>

#include "document/model_file.h"
#include "predict/chamber_to_room.h"
#include "support/cli_runner.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Each test starts from a folder holding a room model with the board and a fit folder with three
// estimates and their covariance, which the prediction description points to.
class PredictCommand : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ASSERT_TRUE(WriteModel(folder_ / "room.svoc", test::RoomWithTheBoard()).ok());
    Write("fit/estimates.csv", test::EstimatesCsv({5e7, 1e-6, 1000}));
    // The first parameter is independent of the other two, and the last two covary strongly, with
    // correlation 2.4e-4 / sqrt(2e-4 * 3e-4) ≈ 0.98. The 2x2 block's determinant, 6e-8 - 5.76e-8 =
    // 2.4e-9, stays positive, so the Gaussian can be drawn from.
    Write("fit/covariance.csv",
          test::CovarianceCsv({{4e-6, 0, 0}, {0, 2e-4, 2.4e-4}, {0, 2.4e-4, 3e-4}}));
  }
};

TEST_F(PredictCommand, RunHereOrPlannedAndGatheredGivesTheSameBands) {
  const fs::path prediction = Write("room.predict.toml", test::PredictionToml("fit", 20));
  const fs::path here = folder_ / "here";
  const CliRun run = Cli({"predict", prediction.string(), "--out", here.string(), "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Drew 20 parameter sets from the fit's Gaussian"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Gathered 20 of 20 draws into " + (here / "bands.csv").string()),
            std::string::npos)
      << run.out;
  const std::string bands = Bytes(here / "bands.csv");
  // rfind at position 0 tests for a prefix: the header row, then a first row for the air at time 0
  // that counts all 20 draws.
  EXPECT_EQ(bands.rfind("column,time (h),draws,mean,p2.5,p5,p25,p50,p75,p95,p97.5\n"
                        "Air (ug/m3),0,20,",
                        0),
            0u)
      << bands;

  const fs::path planned = folder_ / "planned";
  // The planned run must leave bands.csv unwritten. A single part (1/1) then runs every draw, and
  // the gather must give bytes equal to the two-job run here, so the bands depend neither on the
  // job count nor on how the draws are run.
  const CliRun plan = Cli({"predict", prediction.string(), "--out", planned.string(), "--plan"});
  ASSERT_EQ(plan.exitCode, 0) << plan.err;
  EXPECT_NE(plan.out.find("Planned 20 draws"), std::string::npos) << plan.out;
  EXPECT_FALSE(fs::exists(planned / "bands.csv"));
  ASSERT_EQ(Cli({"sweep", "task", planned.string(), "--part", "1/1"}).exitCode, 0);
  const CliRun gather = Cli({"sweep", "gather", planned.string()});
  ASSERT_EQ(gather.exitCode, 0) << gather.err;
  EXPECT_EQ(Bytes(planned / "bands.csv"), bands);
}

TEST_F(PredictCommand, AFaultNamesTheFileAndLineAndWritesNothing) {
  std::string noSuchParameter = test::PredictionToml("fit", 20);
  noSuchParameter.replace(noSuchParameter.find("Board: Diffusion"), 6, "Panel:");
  // The folder exists but has no estimates.csv, so the fault is in its content and not in a
  // missing path.
  fs::create_directories(folder_ / "empty");
  const std::pair<std::string, std::string> cases[] = {
      {noSuchParameter, "room.predict.toml: line 12: the fit in "},
      {test::PredictionToml("empty", 20), "room.predict.toml: line 2: the fit folder " +
                                              (folder_ / "empty").string() +
                                              " holds no fit results (no estimates.csv)"},
  };
  for (const auto& [toml, message] : cases) {
    const fs::path prediction = Write("room.predict.toml", toml);
    const CliRun run = Cli({"predict", prediction.string(), "--out", (folder_ / "out").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    // Both cases share one output path, so a folder left by the first case would also fail the
    // second.
    EXPECT_FALSE(fs::exists(folder_ / "out"));
  }
}

}  // namespace
}  // namespace corvane
