// corvane-cli sweep: plan, run (here, with GNU parallel, as a Slurm array) and gather.
#ifdef CORVANE_CLI

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A one-hour room with one diffusional source, "Floor", its air concentration
// as the output.
ModelDocument RoomWithFloor() {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  document.duration = "1";
  document.outputPoints = 0;  // 10 points
  AddComponent(document, TableId::KD, Layer("S", "Floor", "10", "0.01", "1e-6", "Top", "1e6"));
  return document;
}

// Runs a shell command with its standard output dropped.
int Shell(const std::string& command) {
  const int status = std::system(("(" + command + ") > /dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SweepCommand : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ASSERT_TRUE(WriteModel(folder_ / "room.svoc", RoomWithFloor()).ok());
  }
  fs::path Sweep(const std::string& body, const std::string& summarised = "\"Air\"") {
    return Write("room.sweep.toml",
                 "model = \"room.svoc\"\nsummarise = [" + summarised + "]\n" + body);
  }
  std::string Csv(const fs::path& dir, int variant) {
    return Bytes(dir / "runs" / ("000" + std::to_string(variant) + ".csv"));
  }
};

const char* kThreeVentilationRates = R"(
[sampling]
method = "grid"
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [0.25, 0.5, 2]
)";

// One sweep run four ways: `sweep run`, three hand-made models, GNU parallel
// over jobs.txt (in a folder whose name needs quoting), and the Slurm script
// run by hand for each array task.
TEST_F(SweepCommand, EveryWayOfRunningAPlanGivesTheResultsOfHandMadeModels) {
  const fs::path sweep = Sweep(kThreeVentilationRates);
  const fs::path here = folder_ / "here";
  const CliRun run = Cli({"sweep", "run", sweep.string(), "--out", here.string(), "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Gathered 3 of 3 variants"), std::string::npos) << run.out;
  EXPECT_EQ(Bytes(here / "samples.csv"), "variant,Base ventilation rate\n1,0.25\n2,0.5\n3,2\n");

  const char* rates[] = {"0.25", "0.5", "2"};
  for (int i = 0; i < 3; ++i) {
    ModelDocument document = RoomWithFloor();
    document.baseVentilation = rates[i];
    const fs::path model = folder_ / "hand" / ("rate" + std::to_string(i) + ".svoc");
    fs::create_directories(model.parent_path());
    ASSERT_TRUE(WriteModel(model, document).ok());
    ASSERT_EQ(Cli({"run", model.string(), "--precision", "full"}).exitCode, 0);
    EXPECT_EQ(Csv(here, i + 1),
              (Bytes(model.parent_path() / ("rate" + std::to_string(i) + ".csv"))))
        << "variant " << i + 1;
  }
  EXPECT_NE(Csv(here, 1), Csv(here, 3));

  const fs::path parallel = folder_ / "it's parallel";
  ASSERT_EQ(Cli({"sweep", "plan", sweep.string(), "--out", parallel.string()}).exitCode, 0);
  ASSERT_EQ(Shell("cd / && parallel --will-cite < " + Quote((parallel / "jobs.txt").string())), 0);
  ASSERT_EQ(Cli({"sweep", "gather", parallel.string()}).exitCode, 0);
  EXPECT_EQ(Bytes(parallel / "summary.csv"), Bytes(here / "summary.csv"));
  EXPECT_EQ(Bytes(parallel / "sensitivity.csv"), Bytes(here / "sensitivity.csv"));

  const fs::path slurm = folder_ / "slurm";
  ASSERT_EQ(Cli({"sweep", "plan", sweep.string(), "--out", slurm.string()}).exitCode, 0);
  for (int task : {1, 2}) {
    ASSERT_EQ(Shell("cd / && SLURM_ARRAY_TASK_ID=" + std::to_string(task) + " bash " +
                    Quote((slurm / "sweep.sbatch").string())),
              0);
  }
  const CliRun partial = Cli({"sweep", "gather", slurm.string()});
  EXPECT_EQ(partial.exitCode, 4);
  EXPECT_NE(partial.err.find("variant 3 left out: not run"), std::string::npos) << partial.err;
  EXPECT_EQ(Bytes(slurm / "failed.csv"), "variant,reason\n3,not run\n");
  ASSERT_EQ(Shell("cd / && SLURM_ARRAY_TASK_ID=3 bash " + Quote((slurm / "sweep.sbatch").string())),
            0);
  ASSERT_EQ(Cli({"sweep", "gather", slurm.string()}).exitCode, 0);
  for (int variant = 1; variant <= 3; ++variant)
    EXPECT_EQ(Csv(slurm, variant), Csv(here, variant));
  EXPECT_EQ(Bytes(slurm / "summary.csv"), Bytes(here / "summary.csv"));

  // Run again: every variant is complete, nothing runs, the summary stands.
  fs::remove(here / "runs" / "0002.csv");
  const CliRun again = Cli({"sweep", "run", sweep.string(), "--out", here.string()});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("Resuming: 2 of 3 variants are complete already"), std::string::npos)
      << again.err;
  EXPECT_EQ(Bytes(here / "summary.csv"), Bytes(parallel / "summary.csv"));

  // A changed base model makes every variant new: nothing is taken as complete.
  ModelDocument larger = RoomWithFloor();
  larger.roomVolume = "60";
  ASSERT_TRUE(WriteModel(folder_ / "room.svoc", larger).ok());
  const CliRun changed = Cli({"sweep", "run", sweep.string(), "--out", here.string()});
  EXPECT_EQ(changed.exitCode, 0) << changed.err;
  EXPECT_EQ(changed.err.find("Resuming"), std::string::npos) << changed.err;
  EXPECT_NE(Bytes(here / "summary.csv"), Bytes(parallel / "summary.csv"));
}

// A variant whose results cannot be written is left out with the reason its
// run logged; the others are gathered, and the exit code says one failed.
TEST_F(SweepCommand, AVariantThatFailsIsLeftOutWithItsReason) {
  const fs::path sweep = Sweep(kThreeVentilationRates);
  const fs::path out = folder_ / "out";
  fs::create_directories(out / "runs" / "0002.csv");  // in the way of its table
  const CliRun run = Cli({"sweep", "run", sweep.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_NE(run.err.find("variant 2 left out: File I/O error. (cannot write "), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Gathered 2 of 3 variants"), std::string::npos) << run.out;
  EXPECT_TRUE(Bytes(out / "failed.csv").starts_with("variant,reason\n2,File I/O error."));
}

// Ctrl-C ends `sweep run` after the running variant (exit 130, nothing
// gathered); the same command again runs only the others.
TEST_F(SweepCommand, CtrlCStopsAfterTheRunningVariantsAndTheSameCommandResumes) {
  ModelDocument slower = RoomWithFloor();
  slower.duration = "10";  // RKF45 takes some 50 ms over each variant
  ASSERT_TRUE(WriteModel(folder_ / "slow.svoc", slower).ok());
  const fs::path sweep = Write("slow.sweep.toml", R"(model = "slow.svoc"
solver = "rkf45"
summarise = ["Air"]
[sampling]
method = "random"
variants = 30
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "uniform"
min = 0.2
max = 2
)");
  const fs::path out = folder_ / "out";
  const std::vector<std::string> command = {"sweep",  "run", sweep.string(), "--out", out.string(),
                                            "--jobs", "1"};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen((folder_ / "stopped.err").c_str(), "w", stderr);
    std::vector<char*> argv{const_cast<char*>(CORVANE_CLI)};
    for (const std::string& argument : command)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(CORVANE_CLI, argv.data());
    ::_exit(127);
  }
  // A variant's file appears once the run, and its Ctrl-C handler, are under way.
  for (int wait = 0; wait < 12000 && !fs::exists(out / "runs" / "0001.csv"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out / "runs" / "0001.csv"));
  ::kill(child, SIGINT);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(Bytes(folder_ / "stopped.err").find("Stopped after the running variants"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(out / "summary.csv"));

  const CliRun resumed = Cli(command);
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("Resuming: "), std::string::npos) << resumed.err;
  EXPECT_NE(resumed.out.find("Gathered 30 of 30 variants"), std::string::npos) << resumed.out;
}

// The air concentration rises with the source's diffusion coefficient, so its
// rank correlation is +1; the removal time, far beyond the run's hour, changes
// nothing and correlates only by chance.
TEST_F(SweepCommand, SensitivityFindsTheInputThatDrivesTheResult) {
  const fs::path sweep = Sweep(R"(
[sampling]
method = "latin-hypercube"
variants = 12
seed = 3
[[input]]
table = "Diffusional sources"
component = "Floor"
row = "Diffusion coefficient in material"
distribution = "log-uniform"
min = 1e-8
max = 1e-5
[[input]]
table = "Diffusional sources"
component = "Floor"
row = "Removal time or encapsulation time"
distribution = "uniform"
min = 1000
max = 2000
)");
  const fs::path out = folder_ / "out";
  const CliRun run = Cli({"sweep", "run", sweep.string(), "--out", out.string(), "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(Bytes(out / "sensitivity.csv"));
  std::string header, diffusion, removal;
  std::getline(lines, header);
  std::getline(lines, diffusion);
  std::getline(lines, removal);
  EXPECT_EQ(header, "input,column,at last time,time average");
  EXPECT_EQ(diffusion, "Floor: Diffusion coefficient in material,Air,1,1");
  const auto comma = removal.rfind(',');
  const double lastRho = std::stod(removal.substr(removal.rfind(',', comma - 1) + 1));
  EXPECT_LT(std::abs(lastRho), 0.5) << removal;
}

TEST_F(SweepCommand, ABadSweepOrAVariantThatDoesNotCompileWritesNothing) {
  struct Case {
    std::string body;
    std::string message;
    std::string summarised = "\"Air\"";
  };
  const std::string head = "[sampling]\nmethod = \"random\"\nvariants = 4\n[[input]]\n";
  const std::string volume =
      "table = \"Building\"\nrow = \"Room volume\"\ndistribution = \"uniform\"\nmin = 1\n"
      "max = 2\n";
  const Case cases[] = {
      {head + "table = \"Diffusional sources\"\ncomponent = \"Ceiling\"\nrow = \"Area\"\n"
              "distribution = \"uniform\"\nmin = 1\nmax = 2\n",
       "line 6: no component named \"Ceiling\" in the table \"Diffusional sources\""},
      {"[sampling]\nmethod = \"random\"\nvariants = 0\n[[input]]\ntable = \"Building\"\n"
       "row = \"Room volume\"\ndistribution = \"uniform\"\nmin = 1\nmax = 2\n",
       "line 5: zero variants"},
      {head + "table = \"Building\"\nrow = \"Room volume\"\ndistribution = \"uniform\"\n"
              "min = -2\nmax = -1\n",
       "variant 1 ("},
      // Found before any variant runs, not after all of them.
      {head + volume,
       "line 2: the model's output has no column \"Floor/avg\" (its columns: Air (ug/m3))",
       "\"Air\", \"Floor/avg\""},
  };
  for (const Case& c : cases) {
    const fs::path sweep = Sweep(c.body, c.summarised);
    const CliRun plan = Cli({"sweep", "plan", sweep.string(), "--out", (folder_ / "out").string()});
    EXPECT_EQ(plan.exitCode, 1) << c.body;
    EXPECT_NE(plan.err.find(c.message), std::string::npos) << plan.err;
    EXPECT_FALSE(fs::exists(folder_ / "out"));
  }
}

TEST_F(SweepCommand, TheDemonstrationSweepFindsItsModelAndInputs) {
  const fs::path demo =
      fs::path(CORVANE_DATA) / "work" / "Demos" / "Vinyl flooring and sorbing walls.sweep.toml";
  const CliRun plan = Cli({"sweep", "plan", demo.string(), "--out", (folder_ / "demo").string()});
  ASSERT_EQ(plan.exitCode, 0) << plan.err;
  const std::string jobs = Bytes(folder_ / "demo" / "jobs.txt");
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 200);
}

}  // namespace
}  // namespace corvane

#endif
