// corvane-cli run: a model from its file to its CSV files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>

#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"
#include "support/terminal_child.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CliTest, RunWritesBothTablesBesideTheModelOrIntoTheOutputFolder) {
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  const CliRun run = Cli({"run", model.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("room.svoc: 10 h in 10 output points at normal speed"), std::string::npos)
      << run.out;

  const std::string concentrations = Bytes(folder_ / "room.csv");
  EXPECT_TRUE(concentrations.starts_with("File name =,room.csv\r\nFolder =," + folder_.string() +
                                         "/\r\nDate/time =,"));
  EXPECT_NE(concentrations.find("\r\n\r\ntime,Air,Sink/Glass\r\n(h),(ug/m3),(ug/m2)\r\n"
                                "0.000,1.0000E+00,0.000E+00\r\n1.000,"),
            std::string::npos);
  EXPECT_EQ(CountLines(concentrations), 4 + 2 + 11);
  const std::string fluxes = Bytes(folder_ / "room(Rate).csv");
  EXPECT_NE(fluxes.find("time,Glass\r\n(h),(ug/m2/h)\r\n0.000E+00,-5.000E-01\r\n"),
            std::string::npos);
  EXPECT_EQ(CountLines(fluxes), 4 + 2 + 11);

  const fs::path out = folder_ / "out";
  fs::create_directory(out);
  ASSERT_EQ(Cli({"run", model.string(), "--out", out.string(), "--speed", "slow"}).exitCode, 0);
  EXPECT_TRUE(fs::exists(out / "room.csv"));
  EXPECT_TRUE(fs::exists(out / "room(Rate).csv"));
  EXPECT_NE(Cli({"run", model.string(), "--speed", "fast"}).exitCode, 0);
  // A missing folder is made, as every command makes it; a file in its place is refused.
  const fs::path made = folder_ / "none" / "yet";
  EXPECT_EQ(Cli({"run", model.string(), "--out", made.string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(made / "room.csv"));
  EXPECT_EQ(Cli({"run", model.string(), "--out", (folder_ / "room.csv").string()}).exitCode, 2);
}

TEST_F(CliTest, RunRefusesBeforeItStartsAFolderThatTakesNoFile) {
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  // No file can be made in /proc/self, not even by the superuser.
  CliRun run = Cli({"run", model.string(), "--out", "/proc/self"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot write in /proc/self"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");  // no run was made

  if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not bind the superuser";
  const fs::path readOnly = folder_ / "read-only";
  fs::create_directory(readOnly);
  ASSERT_TRUE(WriteModel(readOnly / "room.svoc", SinkModel()).ok());
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  run = Cli({"run", (readOnly / "room.svoc").string(), "--save", "--out", folder_.string()});
  fs::permissions(readOnly, fs::perms::owner_all);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
}

TEST_F(CliTest, RunReportsCheckFaultsNumericFailuresAndOpenOutputFiles) {
  const fs::path model = folder_ / "room.svoc";
  ModelDocument document = SinkModel();
  document.roomVolume = "0";
  ASSERT_TRUE(WriteModel(model, document).ok());
  const CliRun fault = Cli({"run", model.string()});
  EXPECT_EQ(fault.exitCode, 1);
  EXPECT_EQ(fault.out, "");
  EXPECT_EQ(fault.err,
            "Room volume: Input value must be greater than zero\n"
            "Where: page \"Building\", Edit_V0\n");

  // t^400 underflows to zero just after the start: a division by zero.
  document = SinkModel();
  AddComponent(document, TableId::Src0, {"", "Burst", "5", "1", "400", "n.a."});
  ASSERT_TRUE(WriteModel(model, document).ok());
  const CliRun numeric = Cli({"run", model.string()});
  EXPECT_EQ(numeric.exitCode, 3);
  EXPECT_NE(numeric.err.find("Simulation halted due to numeric difficulties."), std::string::npos);
  EXPECT_FALSE(fs::exists(folder_ / "room.csv"));

  // A spreadsheet holds the flux file open: nothing runs, nothing is overwritten.
  ASSERT_TRUE(WriteModel(model, SinkModel()).ok());
  std::ofstream(folder_ / "room(Rate).csv") << "kept";
  std::ofstream(folder_ / ".~lock.room(Rate).csv#") << "someone";
  const CliRun open = Cli({"run", model.string()});
  EXPECT_EQ(open.exitCode, 2);
  EXPECT_NE(open.err.find("room(Rate).csv"), std::string::npos) << open.err;
  EXPECT_EQ(Bytes(folder_ / "room(Rate).csv"), "kept");
}

TEST_F(CliTest, EveryDemonstrationModelRunsToTheEnd) {
  int demos = 0;
  for (const fs::directory_entry& demo :
       fs::directory_iterator(fs::path(CORVANE_DATA) / "work" / "Demos")) {
    if (demo.path().extension() != ".svoc") continue;
    ++demos;
    const fs::path copy = folder_ / demo.path().filename();
    fs::copy_file(demo.path(), copy);
    const CliRun run = Cli({"run", copy.string()});
    EXPECT_EQ(run.exitCode, 0) << demo.path() << run.err;
    const std::size_t said = run.out.find(" output points at normal speed");
    ASSERT_NE(said, std::string::npos) << run.out;
    const int points = std::stoi(run.out.substr(run.out.rfind(' ', said - 1) + 1));
    const std::string base = copy.stem().string();
    // A row per output point and one at the start, so that the time column
    // reaches the duration.
    const std::string csv = Bytes(folder_ / (base + ".csv"));
    EXPECT_EQ(CountLines(csv), 4 + 2 + points + 1) << base;
  }
  EXPECT_GE(demos, 4);
}

// Every kind of component, with a board that is sealed at 240 h while it is
// loaded and its sealant is clean: the exchange starts with a jump, at the end
// of an integration interval, late in the run.
TEST_F(CliTest, ModelWithEveryKindRunsThroughTheEncapsulation) {
  const fs::path model = folder_ / "full.svoc";
  fs::copy_file(fs::path(CORVANE_FIXTURES) / "full.svoc", model);
  const CliRun run = Cli({"run", model.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CountLines(Bytes(folder_ / "full.csv")), 4 + 2 + 201);
}

// SIGTERM (scancel, a Slurm time limit, timeout) stops a run as Ctrl-C does.
TEST_F(CliTest, CtrlCOrSigtermStopsTheRunInsideAnIntervalKeepsItsRowsAndExitsWith130) {
  ModelDocument document = SinkModel();
  document.duration = "1";
  document.timeUnit = 2;      // years
  document.outputPoints = 0;  // 10 points: the first interval is 876 h, minutes of work
  const fs::path model = folder_ / "long.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  for (int signal : {SIGINT, SIGTERM}) {
    fs::remove(folder_ / "long.csv");
    const fs::path out = folder_ / "summary.txt";
    TerminalChild cli({CORVANE_CLI, "run", model.string()}, out);
    ASSERT_TRUE(cli.started());
    // The progress bar is drawn while the run goes on: the signal is heard from now on.
    ASSERT_TRUE(cli.WaitFor("%  t = ")) << cli.written();
    cli.Signal(signal);
    const int status = cli.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(cli.written().find("\nSimulation stopped by user!\r\n"), std::string::npos)
        << cli.written();
    EXPECT_TRUE(Bytes(out).starts_with("long.svoc: 0 h in 0 output points")) << Bytes(out);
    EXPECT_EQ(CountLines(Bytes(folder_ / "long.csv")), 4 + 2 + 1);  // the row at time 0
  }
}

}  // namespace
}  // namespace corvane
