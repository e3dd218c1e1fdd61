// corvane-cli check: open and compile a model as the window would.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text_encoding.h"
#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

TEST_F(CliTest, CheckCompilesAndPointsAtTheFault) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  std::filesystem::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun ok = Cli({"check", model.string()});
  EXPECT_EQ(ok.out, "Compilation successful.\n");
  EXPECT_EQ(ok.exitCode, 0);

  document.roomVolume = "0";
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun fault = Cli({"check", model.string()});
  EXPECT_EQ(fault.out, "");
  EXPECT_EQ(fault.err,
            "Room volume: Input value must be greater than zero\n"
            "Where: page \"Building\", Edit_V0\n");
  EXPECT_EQ(fault.exitCode, 1);

  // A cell edited outside the program: the row label of the shipped label set
  // names the row.
  document.roomVolume = "30";
  document.table(TableId::KD).grid.setCell(1, 5, "fast");
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun cell = Cli({"check", model.string()});
  EXPECT_TRUE(cell.err.starts_with("Diffusional sources, \"Floor\" (column 1), row 5 (Diffusion"))
      << cell.err;
  EXPECT_NE(cell.err.find("\"fast\" is not a number\nWhere: page \"Sources\", sub-page 1, "
                          "Grid_KD, column 1, row 5\n"),
            std::string::npos)
      << cell.err;
  EXPECT_EQ(cell.exitCode, 1);
}

TEST_F(CliTest, CheckReportsVoidModelsAndUnreadableFiles) {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  std::filesystem::path model = folder_ / "empty room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun empty = Cli({"check", model.string()});
  EXPECT_EQ(empty.err, "The model is void -- it does nothing.\n");
  EXPECT_EQ(empty.exitCode, 1);

  CliRun missing = Cli({"check", (folder_ / "none.svoc").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("File I/O error."), std::string::npos);

  CliRun help = Cli({"check", "--help"});
  EXPECT_EQ(help.exitCode, 0);
}

TEST_F(CliTest, InspectPrintsTheReportOfTheCompiledModel) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  std::filesystem::path model = folder_ / "bed room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun run = Cli({"inspect", model.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[0], "Compiled SVOC Model: File name = bed room.svoc");
  EXPECT_TRUE(lines[1].starts_with("Date: "));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Name =                             Floor"),
            lines.end());

  document.duration = "-1";
  ASSERT_TRUE(WriteModel(model, document).ok());
  CliRun fault = Cli({"inspect", model.string()});
  EXPECT_EQ(fault.exitCode, 1);
  EXPECT_TRUE(fault.err.starts_with("Simulation duration: Input value must be greater than zero"));
}

}  // namespace
}  // namespace corvane
