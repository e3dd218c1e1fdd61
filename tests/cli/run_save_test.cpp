// corvane-cli run --save: the final state becomes the model's initial state.
#include <gtest/gtest.h>

#include <regex>

#include "common/text_encoding.h"
#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

// The cells of the last row of a CSV table (the line before the empty one).
std::vector<std::string> LastRow(const std::string& csv) {
  std::vector<std::string> lines = SplitLines(csv);
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  std::vector<std::string> cells;
  std::string cell;
  for (char c : lines.back() + ",") {
    if (c == ',') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells;
}

TEST_F(CliTest, RunAndSaveMakesTheFinalStateTheInitialState) {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  document.duration = "10";
  document.outputPoints = 0;
  AddComponent(document, TableId::KD, Layer("S", "Floor", "20", "0.002", "1e-8", "Top", "1e6"));
  std::vector<std::string> sealant =
      Layer("D1/top/E", "Sealant", "8", "0.0005", "1e-8", "Top", "0");
  sealant[8] = "5";
  AddComponent(document, TableId::KD, sealant);
  AddComponent(document, TableId::KD, Layer("D1/btm", "Board", "8", "0.01", "1e-8", "Top", "1e6"));
  document.outputTypes = {"0) Air", "1) Slices"};
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());

  CliRun run = Cli({"run", model.string(), "--save"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Current model has been updated with concentrations at t = 10 (h)\n"),
            std::string::npos)
      << run.out;

  ModelDocument saved;
  ASSERT_TRUE(ReadModel(model, saved).ok());
  const StringGrid& sources = saved.table(TableId::KD).grid;
  const std::regex fiveDigits(R"(\d\.\d{4}E[+-]\d{2})");
  // The final row of the concentration table holds the same state, written
  // with one digit less: air, then the thirty slices in column order.
  std::string csv;
  ASSERT_TRUE(ReadFileBytes(folder_ / "room.csv", csv).ok());
  std::vector<std::string> last = LastRow(csv);
  ASSERT_EQ(last.size(), 32u);
  EXPECT_NEAR(std::stod(saved.airInitial), std::stod(last[1]), std::stod(last[1]) * 1e-3);
  EXPECT_GT(std::stod(saved.airInitial), 0);
  for (int slice = 0; slice < 10; ++slice) {
    const std::string& cell = sources.cell(1, 9 + slice);
    EXPECT_TRUE(std::regex_match(cell, fiveDigits)) << cell;
    EXPECT_NEAR(std::stod(cell), std::stod(last[2 + slice]), std::stod(cell) * 1e-3) << slice;
  }
  EXPECT_LT(std::stod(sources.cell(1, 9)), 1e6);  // the floor has emitted from its surface
  EXPECT_EQ(saved.duration, "100");
  EXPECT_EQ(saved.timeUnit, 0);
  // The sealant was applied at 5 h: the pair is an ordinary double layer now.
  EXPECT_EQ(sources.cell(2, 0), "D1/top");
  EXPECT_EQ(sources.cell(2, 8), "n.a.");
  EXPECT_GT(std::stod(sources.cell(2, 18)), 0);  // it has taken up from the board
}

TEST_F(CliTest, RunAndSaveRefusesModelsWithNothingToSave) {
  ModelDocument document = ValidModel();
  document.duration = "1";
  AddComponent(document, TableId::dust2,
               {"", "Fine", "L", "2", "0.5", "0.02", "5", "1.5", "5e5", "", ""});
  const fs::path model = folder_ / "dust.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  std::string before;
  ASSERT_TRUE(ReadFileBytes(model, before).ok());

  CliRun run = Cli({"run", model.string(), "--save"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "This model does not contain the data types that can be saved after simulation.\n");
  std::string after;
  ASSERT_TRUE(ReadFileBytes(model, after).ok());
  EXPECT_EQ(after, before);
  EXPECT_FALSE(fs::exists(folder_ / "dust.csv"));

  EXPECT_NE(Cli({"run", model.string(), "--save", "--speed", "slow"}).exitCode, 0);
}

}  // namespace
}  // namespace corvane
