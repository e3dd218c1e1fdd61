// corvane-cli batch: the batch report on standard output, Ctrl-C as Stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "batch/batch_report.h"
#include "common/text_encoding.h"
#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"
#include "support/terminal_child.h"

namespace corvane {
namespace {

TEST_F(CliTest, BatchPrintsTheReportInTheGivenOrder) {
  ModelDocument quick = AmbientRoom("0.001");
  ASSERT_TRUE(WriteModel(folder_ / "b.svoc", quick).ok());
  ASSERT_TRUE(WriteModel(folder_ / "a.svoc", quick).ok());
  for (const char* jobs : {"1", "2"}) {
    CliRun run = Cli(
        {"batch", (folder_ / "b.svoc").string(), (folder_ / "a.svoc").string(), "--jobs", jobs});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 11u) << run.out;
    EXPECT_EQ(lines[2], "Folder = " + (folder_ / "").string());
    EXPECT_EQ(lines[5], "     " + PadFileName("b.svoc") + kSuccess);
    EXPECT_EQ(lines[6], "     " + PadFileName("a.svoc") + kSuccess);
    EXPECT_TRUE(lines[10].starts_with("Time elapsed     = "));
  }
  EXPECT_TRUE(std::filesystem::exists(folder_ / "a(Rate).csv"));
}

TEST_F(CliTest, BatchWithAFailedFileKeepsItsReportAndExitsWithFour) {
  ASSERT_TRUE(WriteModel(folder_ / "good.svoc", AmbientRoom("0.001")).ok());
  Write("bad.svoc", "not a model");
  CliRun run = Cli({"batch", (folder_ / "good.svoc").string(), (folder_ / "bad.svoc").string()});
  EXPECT_EQ(run.exitCode, 4);
  std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 11u) << run.out;
  EXPECT_EQ(lines[5], "     " + PadFileName("good.svoc") + kSuccess);
  EXPECT_EQ(lines[6], "     " + PadFileName("bad.svoc") + kInvalidModelFile);
}

// The reserved output options 13 to 15 need nothing and select nothing: a
// model that holds only them passes its checks, runs and writes no CSV file,
// alone and in a batch, where it counts as a success.
TEST_F(CliTest, AModelSelectingOnlyReservedOutputsRunsAndWritesNoCsv) {
  ModelDocument reserved = AmbientRoom("0.001");
  reserved.outputTypes = {"13) spare", "15) spare"};
  ASSERT_TRUE(WriteModel(folder_ / "reserved.svoc", reserved).ok());
  EXPECT_EQ(Cli({"check", (folder_ / "reserved.svoc").string()}).exitCode, 0);
  for (const char* precision : {"normal", "full"}) {
    const CliRun run = Cli({"run", (folder_ / "reserved.svoc").string(), "--precision", precision});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("wrote"), std::string::npos) << run.out;
  }
  const CliRun batch = Cli({"batch", (folder_ / "reserved.svoc").string()});
  EXPECT_EQ(batch.exitCode, 0) << batch.err;
  const std::vector<std::string> lines = SplitLines(batch.out);
  ASSERT_GT(lines.size(), 5u) << batch.out;
  EXPECT_EQ(lines[5], "     " + PadFileName("reserved.svoc") + kSuccess);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_NE(entry.path().extension(), ".csv") << entry.path();
}

// SIGTERM (scancel, a Slurm time limit, timeout) interrupts as Ctrl-C does.
TEST_F(CliTest, CtrlCOrSigtermInterruptsTheBatch) {
  ASSERT_TRUE(WriteModel(folder_ / "long.svoc", AmbientRoom("5")).ok());
  ASSERT_TRUE(WriteModel(folder_ / "next.svoc", AmbientRoom("0.001")).ok());
  for (int signal : {SIGINT, SIGTERM}) {
    const std::filesystem::path out = folder_ / "report.txt";
    TerminalChild cli(
        {CORVANE_CLI, "batch", (folder_ / "long.svoc").string(), (folder_ / "next.svoc").string()},
        out);
    ASSERT_TRUE(cli.started());
    ASSERT_TRUE(cli.WaitFor("Running file 1 of 2 (long.svoc)")) << cli.written();
    cli.Signal(signal);
    const int status = cli.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(out, bytes).ok());
    std::vector<std::string> lines = SplitLines(bytes);
    ASSERT_GE(lines.size(), 9u) << bytes;
    EXPECT_EQ(lines[2], "(USER INTERUPTED)");
    EXPECT_EQ(lines[7], "     " + PadFileName("long.svoc"));
    EXPECT_EQ(lines[8], "     " + PadFileName("next.svoc"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "long.csv"));
  }
}

}  // namespace
}  // namespace corvane
