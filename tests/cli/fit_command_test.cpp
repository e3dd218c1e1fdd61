// corvane-cli fit: the files it writes and the model with the estimates, and
// a description at fault that writes nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "common/folder_lock.h"
#include "document/model_file.h"
#include "support/chamber_fit.h"
#include "support/cli_runner.h"
#include "support/terminal_child.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST_F(CliTest, FitWritesItsEstimatesTheFittedPointsAndTheModel) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber)));
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const fs::path out = folder_ / "out";
  const CliRun run = Cli({"fit", fit.string(), "--out", out.string(), "--save-model"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string estimates = Bytes(out / "estimates.csv");
  EXPECT_EQ(estimates.rfind("parameter,estimate,standard error,lower 95%,upper 95%,scale,at bound\n"
                            "Board: Initial concentration,",
                            0),
            0u)
      << estimates;
  EXPECT_NE(Bytes(out / "fitted.csv").find("Air (ug/m3),250,"), std::string::npos);
  EXPECT_NE(Bytes(out / "fit-report.txt").find("Correlations:"), std::string::npos);
  EXPECT_NE(run.out.find("Board: Diffusion coefficient in material = 1E-06"), std::string::npos)
      << run.out;
  // The saved model is the model with the estimates written in.
  const std::string saved = Bytes(out / "chamber.svoc");
  EXPECT_TRUE(CheckModelBytes(saved).ok());
  EXPECT_NE(saved, Bytes(folder_ / "chamber.svoc"));
  EXPECT_NE(saved.find("49999999.99"), std::string::npos);
}

// Into the model's own folder, the fitted model goes beside the model the fit
// read, under a name of its own, and the command says which.
TEST_F(CliTest, SaveModelNeverReplacesTheModelTheFitRead) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  const std::string before = Bytes(folder_ / "chamber.svoc");
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber)));
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const CliRun run = Cli({"fit", fit.string(), "--out", folder_.string(), "--save-model"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Bytes(folder_ / "chamber.svoc"), before);
  const fs::path saved = folder_ / "chamber (fitted).svoc";
  EXPECT_TRUE(CheckModelBytes(Bytes(saved)).ok());
  EXPECT_NE(run.out.find(saved.string()), std::string::npos) << run.out;
}

// The output folder is made, or found unusable, before the fit runs.
TEST_F(CliTest, TheOutputFolderIsMadeOrRefusedBeforeTheFit) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber)));
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const fs::path file = Write("taken", "a file where the folder would go");
  const CliRun refused = Cli({"fit", fit.string(), "--out", file.string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("cannot make the folder " + file.string()), std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");  // no estimates: the fit did not run
  const fs::path nested = folder_ / "new" / "fit";
  EXPECT_EQ(Cli({"fit", fit.string(), "--out", nested.string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(nested / "estimates.csv"));
}

// A [posterior] table: the posterior is sampled after the fit, its progress
// logged, and its files written beside the fit's; a fit without one leaves
// none of them.
TEST_F(CliTest, AFitWithAPosteriorWritesItsSamples) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber), 0.02, 4));
  const fs::path fit =
      Write("fit.toml", test::SlabFitToml(2) + "[posterior]\nwalkers = 8\nsteps = 40\n");
  const fs::path out = folder_ / "out";
  const CliRun run = Cli({"fit", fit.string(), "--out", out.string(), "--jobs", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("posterior: step 40/40, acceptance "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("warning: The chain is shorter than 50 autocorrelation times"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("Posterior (240 samples; median, 95 % credible):\n"
                         "  Board: Initial concentration = "),
            std::string::npos)
      << run.out;
  const std::string samples = Bytes(out / "posterior.csv");
  EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 1 + 8 * 30);  // burn-in 10
  EXPECT_NE(Bytes(out / "fit-report.txt").find("Posterior: the affine-invariant ensemble sampler"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(out / "pairs.svg"));

  ASSERT_EQ(Cli({"fit", Write("plain.toml", test::SlabFitToml()).string(), "--out", out.string()})
                .exitCode,
            0);
  EXPECT_FALSE(fs::exists(out / "posterior.csv"));
  EXPECT_FALSE(fs::exists(out / "pairs.svg"));
}

// A fit's files go in as a set: one that cannot be replaced keeps every
// file of the earlier fit; the model an earlier fit saved goes with it; and a
// folder another fit is writing is refused before any run.
TEST_F(CliTest, AFitReplacesTheFilesOfAnEarlierFitAsASet) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber)));
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const fs::path out = folder_ / "out";
  ASSERT_EQ(Cli({"fit", fit.string(), "--out", out.string(), "--save-model"}).exitCode, 0);
  EXPECT_NE(Bytes(out / "fit-report.txt").find("Model with the estimates: chamber.svoc\n"),
            std::string::npos);
  const std::string estimates = Bytes(out / "estimates.csv");
  Write("out/estimates.csv", "an earlier fit's estimates\n");

  fs::rename(out / "fit-report.txt", folder_ / "report.txt");
  fs::create_directory(out / "fit-report.txt");  // not a file the report may replace
  const CliRun blocked = Cli({"fit", fit.string(), "--out", out.string()});
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_NE(blocked.err.find("fit-report.txt"), std::string::npos) << blocked.err;
  EXPECT_EQ(Bytes(out / "estimates.csv"), "an earlier fit's estimates\n");
  EXPECT_TRUE(fs::exists(out / "chamber.svoc"));
  fs::remove(out / "fit-report.txt");
  fs::rename(folder_ / "report.txt", out / "fit-report.txt");

  const CliRun again = Cli({"fit", fit.string(), "--out", out.string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Bytes(out / "estimates.csv"), estimates);
  EXPECT_FALSE(fs::exists(out / "chamber.svoc"));
  EXPECT_NE(again.out.find("Removed " + (out / "chamber.svoc").string()), std::string::npos)
      << again.out;
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4);

  FolderLock held;
  ASSERT_TRUE(held.Take(out, "a test").ok());
  const CliRun second = Cli({"fit", fit.string(), "--out", out.string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("is being written by another program (process " +
                            std::to_string(::getpid()) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out, "");  // refused before the fit ran
}

TEST_F(CliTest, AFitDescriptionAtFaultWritesNothing) {
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  Write("data.csv", "time (h),Air (ug/m3)\n5,1\n900,2\n");
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const fs::path out = folder_ / "out";
  const CliRun run = Cli({"fit", fit.string(), "--out", out.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("data.csv: line 3: the time 900 h lies outside the run"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Cli({"fit", (folder_ / "missing.toml").string(), "--out", out.string()}).exitCode, 2);
}

// Standard deviations so small that every weighted residual overflows: the
// fit says so, not that it was stopped.
TEST_F(CliTest, AFitWhoseResidualsOverflowSaysWhy) {
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", test::ChamberModel()).ok());
  std::string data = "time (h),Air (ug/m3),Air (ug/m3) sd\n";
  for (int t = 10; t <= 50; t += 10)
    data += std::to_string(t) + ",1000,1e-300\n";
  Write("data.csv", data);
  const fs::path fit = Write("fit.toml", test::SlabFitToml());
  const CliRun run = Cli({"fit", fit.string(), "--out", (folder_ / "out").string()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("no start gave a finite sum of squares"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("stopped"), std::string::npos) << run.err;
}

TEST_F(CliTest, CtrlCStopsAFitWithTheBestEstimatesSoFar) {
  const ModelDocument chamber = test::ChamberModel();
  ASSERT_TRUE(WriteModel(folder_ / "chamber.svoc", chamber).ok());
  Write("data.csv", test::MeasurementCsv(test::AirSeries(chamber)));
  const fs::path fit = Write("fit.toml", test::SlabFitToml(1000));  // a minute of starts
  const fs::path out = folder_ / "out";
  TerminalChild cli({CORVANE_CLI, "fit", fit.string(), "--out", out.string()},
                    folder_ / "stdout.txt");
  ASSERT_TRUE(cli.started());
  // Progress is shown once the fit runs: Ctrl-C is heard from then on.
  ASSERT_TRUE(cli.WaitFor("start 1/1000, iteration 1:")) << cli.written();
  cli.Signal(SIGINT);
  const int status = cli.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(cli.written().find("Stopped: the best estimates so far were written"),
            std::string::npos)
      << cli.written();
  EXPECT_NE(Bytes(out / "fit-report.txt").find("Stopped before the fit converged"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(out / "estimates.csv"));
}

}  // namespace
}  // namespace corvane
