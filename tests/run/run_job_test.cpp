#include "run/run_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/number_format.h"
#include "compiler/compile.h"
#include "engine/test_models.h"
#include "output/output_tables.h"
#include "output/series_recorder.h"
#include "output/write_back.h"
#include "run/run_commands.h"
#include "run/run_csv_files.h"
#include "shell/scripted_prompts.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

CompiledModel RoomWithSink(int Np = 10) {
  CompiledModel c = test::Room(30, 0.5, 2, 10, Np);
  test::AddSink(c, 'L', 10, 0.5, 0.05);
  c.outputOptions.set(3).set(kMassFluxOption);
  return c;
}

TEST(RunJob, AutomaticSpeedIsSlowOnlyForADifficultModel) {
  CompiledModel easy = test::Room(30, 0.5, 1);
  CompiledModel difficult = test::Room(0.0005, 20, 1);  // tiny, strongly ventilated room
  EXPECT_EQ(ChooseSpeed(SpeedChoice::kAutomatic, easy.model), SpeedMode::kNormal);
  EXPECT_EQ(ChooseSpeed(SpeedChoice::kAutomatic, difficult.model), SpeedMode::kSlow);
  EXPECT_EQ(ChooseSpeed(SpeedChoice::kNormal, difficult.model), SpeedMode::kNormal);
  EXPECT_EQ(ChooseSpeed(SpeedChoice::kVerySlow, easy.model), SpeedMode::kVerySlow);
}

// Every receiver gets the same rows: the text tables hold the numbers the
// recorder keeps, in the tables' formats.
TEST(RunJob, TextTablesAndRecorderReceiveTheSameRows) {
  CompiledModel c = RoomWithSink();
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  SeriesRecorder series;
  series.Reset({{"Air", "(ug/m3)"}, {"Sink/x", "(ug/m2)"}}, {{"x", "(ug/m2/h)"}});
  std::atomic<bool> stop{false};
  const RunResult result = RunModel(c, {SpeedMode::kNormal, {&tables, &series}, {}}, stop);

  ASSERT_EQ(result.end, RunEnd::kCompleted);
  ASSERT_EQ(series.concentration().times.size(), 11u);
  ASSERT_EQ(series.flux().times.size(), 11u);
  for (int k = 0; k <= 10; ++k) {
    const int row = k + 2;
    EXPECT_EQ(tables.concentration.cell(0, row),
              FormatFixed(series.concentration().times[k], 7, 3));
    EXPECT_EQ(tables.concentration.cell(1, row),
              FormatExponent(series.concentration().values[0][k], 5, 2));
    EXPECT_EQ(tables.concentration.cell(2, row),
              FormatExponent(series.concentration().values[1][k], 4, 2));
    EXPECT_EQ(tables.flux.cell(1, row), FormatExponent(series.flux().values[0][k], 4, 2));
  }
  // The sink takes SVOC up from the air at first: a negative flux, a growing load.
  EXPECT_LT(series.flux().values[0][0], 0);
  EXPECT_GT(series.concentration().values[1][10], 0);
  EXPECT_EQ(series.concentration().values[1][10], c.y[c.model.Sink_2[0].eqx - 1]);
}

TEST(RunJob, WriteBackTimeFollowsHowTheRunEnded) {
  const model_t model = test::Room(30, 0.5, 1, 100, 10).model;
  RunResult completed, stopped, failed;
  stopped.end = RunEnd::kStopped;
  stopped.t = 30;
  failed.end = RunEnd::kNumericFailure;
  failed.t = 50;
  EXPECT_EQ(WriteBackTime(completed, model), 100.0);
  EXPECT_EQ(WriteBackTime(stopped, model), 30.0);
  EXPECT_EQ(WriteBackTime(failed, model), std::nullopt);
}

class RunCsvFiles : public TemporaryFolderTest {};

TEST_F(RunCsvFiles, WritesTheChosenTablesOrNamesTheFileThatFailed) {
  CompiledModel c = RoomWithSink();
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  std::atomic<bool> stop{false};
  RunModel(c, {SpeedMode::kNormal, {&tables}, {}}, stop);
  std::vector<std::filesystem::path> written;

  ASSERT_TRUE(WriteRunCsvFiles(tables, folder_ / "Room.svoc", folder_, written).ok());
  EXPECT_EQ(written,
            (std::vector<std::filesystem::path>{folder_ / "Room.csv", folder_ / "Room(Rate).csv"}));

  // A folder that does not exist fails at the first file, and nothing counts as written.
  const Status failed = WriteRunCsvFiles(tables, folder_ / "Room.svoc", folder_ / "gone", written);
  EXPECT_TRUE(failed.isIoFailure());
  EXPECT_NE(failed.detail().find("Room.csv"), std::string::npos) << failed.detail();
  EXPECT_TRUE(written.empty());
}

TEST_F(RunCsvFiles, BothWritersLeaveAFileOpenInAnotherProgramAsItWas) {
  CompiledModel c = RoomWithSink();
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  SeriesRecorder series;
  series.Reset({{"Air", "ug/m3"}}, {});
  std::atomic<bool> stop{false};
  RunModel(c, {SpeedMode::kNormal, {&tables, &series}, {}}, stop);
  Write("Room.csv", "earlier results");
  Write(".~lock.Room.csv#", "someone");  // opened in a spreadsheet during the run
  std::vector<std::filesystem::path> written;
  for (const Status& status :
       {WriteRunCsvFiles(tables, folder_ / "Room.svoc", folder_, written),
        WriteFullPrecisionCsvFiles(series, folder_ / "Room.svoc", folder_, written)}) {
    EXPECT_TRUE(status.isIoFailure());
    EXPECT_NE(status.detail().find("open in another program"), std::string::npos);
  }
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder_ / "Room.csv", bytes).ok());
  EXPECT_EQ(bytes, "earlier results");
}

// The run commands of the window, decided without a window.
class RunCommands : public ::testing::Test {
 protected:
  ScriptedPrompts prompts;
};

TEST_F(RunCommands, ACompileFaultComesBackWithItsPlaceAndNothingRuns) {
  ModelDocument document = ValidModel();
  document.roomVolume = "big";
  const PreparedRun prepared = PrepareRun(document, RunCommand::kRun, prompts);
  EXPECT_FALSE(prepared.compiled);
  ASSERT_TRUE(prepared.fault);
  EXPECT_EQ(prepared.fault->location.control, "Edit_V0");
  EXPECT_NE(prepared.fault->status.text().find("Room volume"), std::string::npos);
  EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(RunCommands, RunAndSaveIsRefusedForAModelWithNothingToWriteBack) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::Src0, {"", "Spray", "2", "100", "n.a.", "n.a."});
  const PreparedRun prepared = PrepareRun(document, RunCommand::kRunAndSave, prompts);
  EXPECT_FALSE(prepared.compiled);
  EXPECT_EQ(prompts.errors, std::vector<std::string>{kNothingToWriteBack});
}

TEST_F(RunCommands, OnlyRunAtNormalSpeedAsksAboutNumericalDifficulty) {
  ModelDocument document = ValidModel();
  document.roomVolume = "0.0005";
  document.baseVentilation = "20";

  prompts.answers = {Answer::No};
  EXPECT_FALSE(PrepareRun(document, RunCommand::kRun, prompts).compiled);
  EXPECT_EQ(prompts.warnings, std::vector<std::string>{kNumericalDifficultyWarning});

  prompts.answers = {Answer::Yes};
  const PreparedRun yes = PrepareRun(document, RunCommand::kRun, prompts);
  ASSERT_TRUE(yes.compiled);
  EXPECT_EQ(yes.speed, SpeedMode::kNormal);

  const PreparedRun slow = PrepareRun(document, RunCommand::kRunSlow, prompts);
  ASSERT_TRUE(slow.compiled);
  EXPECT_EQ(slow.speed, SpeedMode::kSlow);
  EXPECT_EQ(slow.solver, Solver::kRkf45);

  // Run fast takes the stiff solver, which needs no warning.
  const PreparedRun fast = PrepareRun(document, RunCommand::kRunFast, prompts);
  ASSERT_TRUE(fast.compiled);
  EXPECT_EQ(fast.solver, Solver::kBdf);
  EXPECT_EQ(prompts.warnings.size(), 2u);
  EXPECT_TRUE(prompts.allUsed());
}

TEST_F(RunCommands, RunAndSaveWritesTheStoppedStateBackAndNamesItsTime) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  PreparedRun prepared = PrepareRun(document, RunCommand::kRunAndSave, prompts);
  ASSERT_TRUE(prepared.compiled);
  ASSERT_TRUE(prepared.save);
  CompiledModel& c = *prepared.compiled;

  std::atomic<bool> stop{false};
  RunJob job{prepared.speed, {}, [&](const RunProgress& p) { stop = p.point == 3; }};
  const RunResult result = RunModel(c, job, stop);
  ASSERT_EQ(result.end, RunEnd::kStopped);

  const std::optional<std::string> confirmation = SaveRunState(c, result, document);
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(*confirmation, WriteBackConfirmation(result.t));
  EXPECT_NEAR(result.t, 3 * c.model.dt, 1e-9);
  EXPECT_EQ(document.airInitial, FormatExponent(c.y[0], 4, 2));

  RunResult failed = result;
  failed.end = RunEnd::kNumericFailure;
  EXPECT_FALSE(SaveRunState(c, failed, document));
}

}  // namespace
}  // namespace corvane
