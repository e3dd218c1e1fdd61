/*
 * Covers the path from a compiled model through a run to its outputs. RunSpeed picks a speed from
 * the request and the model. RunModel hands each row to every receiver of a RunJob, and
 * WriteBackTime decides the time, if any, whose state a finished run may write back. The CSV
 * writers put the text tables or the recorder's series into files in a temporary folder.
 * PrepareRun turns a document and a window command into a request, or into a fault or a refusal,
 * taking its answers from a scripted prompt list in order.
 */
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
#include "run/run_request.h"
#include "shell/scripted_prompts.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {

// A run at normal speed handing its rows to `receivers`.
RunJob JobFor(std::vector<RowReceiver*> receivers) {
  RunJob job;
  // The receivers stay the caller's own objects, passed by address, so they must live until
  // RunModel returns.
  job.receivers = std::move(receivers);
  return job;
}

CompiledModel RoomWithSink(int Np = 10) {
  CompiledModel c = test::Room(30, 0.5, 2, 10, Np);
  test::AddSink(c, 'L', 10, 0.5, 0.05);
  // These output options decide the layout OutputTables builds; the tests below read a second
  // concentration column and a flux table from it.
  c.outputOptions.set(3).set(kMassFluxOption);
  return c;
}

TEST(RunJob, AutomaticSpeedIsSlowOnlyForADifficultModel) {
  CompiledModel easy = test::Room(30, 0.5, 1);
  CompiledModel difficult = test::Room(0.0005, 20, 1);  // tiny, strongly ventilated room
  // Only speed, solver and write-back are set, so RunSpeed decides from these three and the model
  // alone.
  auto speed = [](SpeedChoice choice, Solver solver, bool writeBack, const CompiledModel& c) {
    RunRequest request;
    request.solving.speed = choice;
    request.solving.solver = solver;
    request.writeBack = writeBack;
    return RunSpeed(request, c.model);
  };
  EXPECT_EQ(speed(SpeedChoice::kAutomatic, Solver::kRkf45, false, easy), SpeedMode::kNormal);
  EXPECT_EQ(speed(SpeedChoice::kAutomatic, Solver::kRkf45, false, difficult), SpeedMode::kSlow);
  // An explicit choice is taken as asked, even for the difficult model.
  EXPECT_EQ(speed(SpeedChoice::kNormal, Solver::kRkf45, false, difficult), SpeedMode::kNormal);
  EXPECT_EQ(speed(SpeedChoice::kVerySlow, Solver::kRkf45, false, easy), SpeedMode::kVerySlow);
  // A write-back runs at normal speed; the stiff solver has no speeds.
  EXPECT_EQ(speed(SpeedChoice::kAutomatic, Solver::kRkf45, true, difficult), SpeedMode::kNormal);
  EXPECT_EQ(speed(SpeedChoice::kVerySlow, Solver::kBdf, false, easy), SpeedMode::kNormal);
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
  const RunResult result = RunModel(c, JobFor({&tables, &series}), stop);

  ASSERT_EQ(result.end, RunEnd::kCompleted);
  // Eleven rows: the start row and ten more.
  ASSERT_EQ(series.concentration().times.size(), 11u);
  ASSERT_EQ(series.flux().times.size(), 11u);
  for (int k = 0; k <= 10; ++k) {
    // The text tables hold two rows before the data, so output row k is text row k + 2.
    const int row = k + 2;
    // Each column has its own digits, so equal strings mean the same number rounded the table's
    // way.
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
  // eqx counts from 1, hence the - 1 into the state vector; the last recorded load is the sink's
  // final state.
  EXPECT_EQ(series.concentration().values[1][10], c.y[c.model.Sink_2[0].eqx - 1]);
}

TEST(RunJob, WriteBackTimeFollowsHowTheRunEnded) {
  const model_t model = test::Room(30, 0.5, 1, 100, 10).model;
  RunResult completed, stopped, failed;
  // A stopped run writes back at t, the last output point it completed, not at reached.
  stopped.end = RunEnd::kStopped;
  stopped.t = 30;
  stopped.reached = 34.5;  // stopped inside the next interval: its state is not kept
  failed.end = RunEnd::kNumericFailure;
  failed.t = 50;
  // A default RunResult counts as completed and writes back at the model's end time, 100 here.
  EXPECT_EQ(WriteBackTime(completed, model), 100.0);
  EXPECT_EQ(WriteBackTime(stopped, model), 30.0);
  // A numeric failure leaves nothing to write back.
  EXPECT_EQ(WriteBackTime(failed, model), std::nullopt);
}

class RunCsvFiles : public TemporaryFolderTest {};

TEST_F(RunCsvFiles, WritesTheChosenTablesOrNamesTheFileThatFailed) {
  CompiledModel c = RoomWithSink();
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  std::atomic<bool> stop{false};
  RunModel(c, JobFor({&tables}), stop);
  std::vector<std::filesystem::path> written;

  // File names come from the model file's stem: Room.svoc gives Room.csv for the concentrations
  // and Room(Rate).csv for the rates.
  ASSERT_TRUE(WriteRunCsvFiles(tables, folder_ / "Room.svoc", folder_, written).ok());
  EXPECT_EQ(written,
            (std::vector<std::filesystem::path>{folder_ / "Room.csv", folder_ / "Room(Rate).csv"}));

  // A folder that does not exist fails at the first file, and nothing counts as written.
  const Status failed = WriteRunCsvFiles(tables, folder_ / "Room.svoc", folder_ / "gone", written);
  EXPECT_TRUE(failed.isIoFailure());
  EXPECT_NE(failed.detail().find("Room.csv"), std::string::npos) << failed.detail();
  // written is cleared on failure, so a caller never lists a file from a failed attempt.
  EXPECT_TRUE(written.empty());
}

TEST_F(RunCsvFiles, BothWritersLeaveAFileOpenInAnotherProgramAsItWas) {
  CompiledModel c = RoomWithSink();
  OutputTables tables;
  tables.Layout(c.model, c.outputOptions);
  SeriesRecorder series;
  series.Reset({{"Air", "ug/m3"}}, {});
  std::atomic<bool> stop{false};
  RunModel(c, JobFor({&tables, &series}), stop);
  Write("Room.csv", "earlier results");
  // The lock file a spreadsheet keeps beside an open file; both writers must notice it and refuse
  // before touching Room.csv.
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
  // The old contents survive, so neither writer opened the file for writing.
  EXPECT_EQ(bytes, "earlier results");
}

// The run commands of the window, decided without a window.
class RunCommands : public ::testing::Test {
 protected:
  // Each call compiles the document afresh but shares the fixture's prompts, so scripted answers
  // are used up across the calls of one test.
  PreparedRun Prepare(const ModelDocument& document, RunCommand command) {
    return PrepareRun(document, CompileModel(document), command, prompts);
  }
  ScriptedPrompts prompts;
};

TEST_F(RunCommands, ACompileFaultComesBackWithItsPlaceAndNothingRuns) {
  ModelDocument document = ValidModel();
  document.roomVolume = "big";
  const PreparedRun prepared = Prepare(document, RunCommand::kRun);
  EXPECT_FALSE(prepared.request);
  ASSERT_TRUE(prepared.fault);
  // The fault names the control to select, the room volume field here.
  EXPECT_EQ(prepared.fault->location.control, "Edit_V0");
  EXPECT_NE(prepared.fault->status.text().find("Room volume"), std::string::npos);
  // A compile fault comes back to the caller instead of going through the prompts.
  EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(RunCommands, RunAndSaveIsRefusedForAModelWithNothingToWriteBack) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::Src0, {"", "Spray", "2", "100", "n.a.", "n.a."});
  const PreparedRun prepared = Prepare(document, RunCommand::kRunAndSave);
  EXPECT_FALSE(prepared.request);
  EXPECT_EQ(prompts.errors, std::vector<std::string>{kNothingToWriteBack});
}

TEST_F(RunCommands, OnlyRunAtNormalSpeedAsksAboutNumericalDifficulty) {
  ModelDocument document = ValidModel();
  document.roomVolume = "0.0005";
  document.baseVentilation = "20";

  // Answers are taken in order: No drops the run, Yes keeps normal speed, Other switches to the
  // stiff solver.
  prompts.answers = {Answer::No};
  EXPECT_FALSE(Prepare(document, RunCommand::kRun).request);
  EXPECT_EQ(prompts.warnings, std::vector<std::string>{kNumericalDifficultyWarning});

  prompts.answers = {Answer::Yes};
  const PreparedRun yes = Prepare(document, RunCommand::kRun);
  ASSERT_TRUE(yes.request);
  EXPECT_EQ(yes.request->solving.speed, SpeedChoice::kNormal);

  // The warning offers the stiff solver, which such a model does not slow down.
  prompts.answers = {Answer::Other};
  const PreparedRun fastInstead = Prepare(document, RunCommand::kRun);
  ASSERT_TRUE(fastInstead.request);
  EXPECT_EQ(fastInstead.request->solving.solver, Solver::kBdf);
  EXPECT_EQ(prompts.warningChoices.back(), kRunFastChoice);

  // A slow run keeps the explicit solver at slow speed and is not warned about.
  const PreparedRun slow = Prepare(document, RunCommand::kRunSlow);
  ASSERT_TRUE(slow.request);
  EXPECT_EQ(slow.request->solving.speed, SpeedChoice::kSlow);
  EXPECT_EQ(slow.request->solving.solver, Solver::kRkf45);

  // Run fast takes the stiff solver, which needs no warning.
  const PreparedRun fast = Prepare(document, RunCommand::kRunFast);
  ASSERT_TRUE(fast.request);
  EXPECT_EQ(fast.request->solving.solver, Solver::kBdf);
  // The three warnings come from the three plain runs; the slow and fast runs add none.
  EXPECT_EQ(prompts.warnings.size(), 3u);
  // Every scripted answer has been used, so no call read fewer prompts than expected.
  EXPECT_TRUE(prompts.allUsed());
}

TEST_F(RunCommands, RunAndSaveWritesTheStoppedStateBackAndNamesItsTime) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  PreparedRun prepared = Prepare(document, RunCommand::kRunAndSave);
  ASSERT_TRUE(prepared.request);
  ASSERT_TRUE(prepared.request->writeBack);

  std::atomic<bool> stop{false};
  // The callback raises stop once the third output point is reported, so the run ends there.
  prepared.request->progress = [&](const RunProgress& p) { stop = p.point == 3; };
  const RunOutcome outcome = ExecuteRun(*prepared.request, stop);
  ASSERT_EQ(outcome.kind, RunOutcomeKind::kStopped);
  ASSERT_TRUE(outcome.writtenBackAt);
  // The state is written back at the time the run stopped, three output steps of dt in.
  EXPECT_EQ(*outcome.writtenBackAt, outcome.run.t);
  EXPECT_NEAR(outcome.run.t, 3 * outcome.model->model.dt, 1e-9);
  // The document's air initial value now holds the final air state, in the text format that field
  // uses.
  EXPECT_EQ(outcome.document.airInitial, FormatExponent(outcome.model->y[0], 4, 2));
}

}  // namespace
}  // namespace corvane
