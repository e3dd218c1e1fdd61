// corvane-cli run with the stiff solver and full-precision output: the file
// format for analysis tools, the options that do not go together, and a
// solver failure that says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST_F(CliTest, FullPrecisionWritesOneHeaderRowAndRoundTripNumbers) {
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  for (const char* solver : {"rkf45", "bdf"}) {
    SCOPED_TRACE(solver);
    const CliRun run = Cli({"run", model.string(), "--solver", solver, "--precision", "full"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* file : {"room.csv", "room(Rate).csv"}) {
      const std::string text = Bytes(folder_ / file);
      EXPECT_EQ(text.find('\r'), std::string::npos) << file;
      const std::vector<std::string> lines = Lines(text);
      ASSERT_EQ(lines.size(), 12u) << file;  // the header row and 11 rows
      EXPECT_EQ(lines[0].rfind("time (h),", 0), 0u) << lines[0];
      const std::size_t columns = std::count(lines[0].begin(), lines[0].end(), ',');
      std::size_t longest = 0;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), columns) << lines[i];
        std::size_t start = 0;
        for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
          end = lines[i].find(',', start);
          const std::string cell = lines[i].substr(start, end - start);
          char* parsed = nullptr;
          std::strtod(cell.c_str(), &parsed);
          EXPECT_EQ(*parsed, '\0') << "cell \"" << cell << "\"";
          longest = std::max(longest, cell.size());
        }
      }
      EXPECT_GE(longest, 17u) << file;  // digits well beyond the standard layout's formats
    }
  }
}

TEST_F(CliTest, StiffSolverHasNoSpeedsAndSaysWhyItFailed) {
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  EXPECT_EQ(Cli({"run", model.string(), "--solver", "bdf", "--speed", "slow"}).exitCode, 64);
  EXPECT_EQ(Cli({"run", model.string(), "--solver", "euler"}).exitCode, 64);

  // A power-law source t^-400: no finite rate just after the start.
  ModelDocument document = SinkModel();
  AddComponent(document, TableId::Src0, {"", "Burst", "5", "1", "400", "n.a."});
  ASSERT_TRUE(WriteModel(model, document).ok());
  const CliRun run = Cli({"run", model.string(), "--solver", "bdf"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("Simulation halted due to numeric difficulties."), std::string::npos);
  EXPECT_NE(run.err.find("the solver says: "), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder_ / "room.csv"));
}

// A converged run says where its layers ended and how large the error left is.
TEST_F(CliTest, AConvergedRunSaysTheGridItReached) {
  const fs::path model = folder_ / "room.svoc";
  ModelDocument document = SinkModel();
  AddComponent(document, TableId::KD, Layer("S", "Board", "10", "0.01", "1e-6"));
  ASSERT_TRUE(WriteModel(model, document).ok());
  const CliRun run = Cli({"run", model.string(), "--solver", "bdf", "--layers", "converged"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(", layers converged at "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" slices per layer after "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("estimated error "), std::string::npos) << run.out;
  // The tables keep their layout; a note beside them names the grid.
  const std::string note = Bytes(folder_ / "room(Layers).txt");
  EXPECT_EQ(
      note.rfind("Layer resolution: converged (tolerance 0.0001)\r\nSlices per layer reached: ", 0),
      0u)
      << note;
  EXPECT_NE(run.out.find("room(Layers).txt"), std::string::npos) << run.out;
  EXPECT_EQ(Bytes(folder_ / "room.csv").find("Layer"), std::string::npos);
}

TEST_F(CliTest, BatchRunsItsModelsWithTheChosenSolver) {
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  ASSERT_EQ(Cli({"run", model.string(), "--solver", "bdf"}).exitCode, 0);
  const std::string single = Bytes(folder_ / "room(Rate).csv");
  fs::remove(folder_ / "room(Rate).csv");
  const CliRun batch = Cli({"batch", model.string(), "--solver", "bdf"});
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  // The same table as the run with the stiff solver, below the header lines
  // (which hold the date and time of writing).
  const std::string table = single.substr(single.find("\r\n\r\n"));
  const std::string batchFile = Bytes(folder_ / "room(Rate).csv");
  EXPECT_EQ(batchFile.substr(batchFile.find("\r\n\r\n")), table);
  EXPECT_NE(table.find("\r\ntime,Glass\r\n"), std::string::npos) << table;
}

}  // namespace
}  // namespace corvane
