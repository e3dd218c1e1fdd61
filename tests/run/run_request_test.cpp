// One run request from what to run to its outcome: each way a run can end,
// classified, with the file or place it concerns; what the outcome keeps in
// memory; the CSV files; the write-back.
#include "run/run_request.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "document/model_file.h"
#include "document/table_descriptions.h"
#include "output/write_back.h"
#include "shell/row_labels.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

class RunRequestTest : public TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    ASSERT_TRUE(LoadRowLabels(labelled_, fs::path(CORVANE_DATA) / "int" / "sub1").ok());
  }
  fs::path Model(const std::string& name, const ModelDocument& document) {
    const fs::path path = folder_ / name;
    EXPECT_TRUE(WriteModel(path, document).ok());
    return path;
  }
  RunRequest FromFile(const fs::path& file) {
    RunRequest request;
    request.source = ModelFileSource{file, &labelled_};
    request.csv = CsvTarget{folder_};
    return request;
  }
  ModelDocument labelled_;
  std::atomic<bool> stop_{false};
};

TEST_F(RunRequestTest, EveryWayARunEndsIsClassifiedWithWhatItConcerns) {
  ModelDocument unstable = SinkModel();
  AddComponent(unstable, TableId::KD, Layer("S", "Unstable", "1e300"));
  ModelDocument faulty = SinkModel();
  faulty.roomVolume = "0";
  ModelDocument nothingToSave = ValidModel();
  AddComponent(nothingToSave, TableId::Src0, {"", "Spray", "2", "100", "n.a.", "n.a."});
  Write("held.csv", "earlier results");
  Write(".~lock.held.csv#", "someone");  // a spreadsheet holds held.csv

  struct Case {
    const char* what;
    fs::path file;
    std::function<void(RunRequest&)> change;
    RunOutcomeKind kind;
    RunStage stage;
    std::string names;  // the file or message part the outcome names
  } cases[] = {
      {"a good model",
       Model("good.svoc", SinkModel()),
       {},
       RunOutcomeKind::kSuccess,
       RunStage::kDone,
       ""},
      {"a file that is not there",
       folder_ / "gone.svoc",
       {},
       RunOutcomeKind::kFileFault,
       RunStage::kRead,
       (folder_ / "gone.svoc").string()},
      {"not a model file",
       Write("text.svoc", "a letter, not a model\r\n"),
       {},
       RunOutcomeKind::kModelFault,
       RunStage::kFormat,
       "Unrecognizable file format"},
      {"a compile fault",
       Model("faulty.svoc", faulty),
       {},
       RunOutcomeKind::kModelFault,
       RunStage::kCompile,
       "Room volume"},
      {"a numeric failure",
       Model("unstable.svoc", unstable),
       {},
       RunOutcomeKind::kNumericFailure,
       RunStage::kRun,
       kNumericDifficulties},
      {"a missing output folder", Model("elsewhere.svoc", SinkModel()),
       [this](RunRequest& r) { r.csv->folder = folder_ / "none"; }, RunOutcomeKind::kFileFault,
       RunStage::kOutput, (folder_ / "none").string()},
      {"a CSV file held open",
       Model("held.svoc", SinkModel()),
       {},
       RunOutcomeKind::kFileFault,
       RunStage::kHeldOpen,
       (folder_ / "held.csv").string()},
      {"nothing to write back", Model("spray.svoc", nothingToSave),
       [](RunRequest& r) { r.writeBack = true; }, RunOutcomeKind::kModelFault, RunStage::kWriteBack,
       kNothingToWriteBack},
  };
  for (const Case& c : cases) {
    RunRequest request = FromFile(c.file);
    if (c.change) c.change(request);
    const RunOutcome outcome = ExecuteRun(request, stop_);
    EXPECT_EQ(outcome.kind, c.kind) << c.what << ": " << outcome.status.text();
    EXPECT_EQ(outcome.stage, c.stage) << c.what;
    const std::string said =
        outcome.file.string() + " " + outcome.status.text() + " " + outcome.status.detail();
    EXPECT_NE(said.find(c.names), std::string::npos) << c.what << ": " << said;
  }
  // A compile fault keeps its place in the window; a numeric failure the solver's reason.
  EXPECT_EQ(ExecuteRun(FromFile(folder_ / "faulty.svoc"), stop_).location.control, "Edit_V0");
  EXPECT_FALSE(ExecuteRun(FromFile(folder_ / "unstable.svoc"), stop_).run.failure.empty());
  EXPECT_FALSE(fs::exists(folder_ / "unstable.csv"));
}

// The outcome keeps what was asked for; CSV files in either layout hold the
// same rows; a document in memory runs as its file does.
TEST_F(RunRequestTest, TheOutcomeKeepsTheRowsAndTheFilesHoldThem) {
  const fs::path file = Model("room.svoc", SinkModel());
  RunRequest request = FromFile(file);
  request.keepSeries = true;
  const RunOutcome standard = ExecuteRun(request, stop_);
  ASSERT_TRUE(standard.ok()) << standard.status.text();
  EXPECT_EQ(standard.written,
            (std::vector<fs::path>{folder_ / "room.csv", folder_ / "room(Rate).csv"}));
  EXPECT_EQ(standard.tables.concentrationRow, 12);  // two header rows, time 0 and 10 points
  ASSERT_EQ(standard.series.concentration().times.size(), 11u);

  fs::create_directory(folder_ / "full");
  request.source = SinkModel();  // the same model, from memory
  request.modelPath = file;
  request.keepSeries = false;
  request.csv = CsvTarget{folder_ / "full", CsvLayout::kFullPrecision};
  const RunOutcome full = ExecuteRun(request, stop_);
  ASSERT_TRUE(full.ok()) << full.status.text();
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder_ / "full" / "room.csv", bytes).ok());
  EXPECT_TRUE(bytes.starts_with("time (h),Air (ug/m3),")) << bytes;
  EXPECT_EQ(full.series.concentration().values, standard.series.concentration().values);
}

// A stopped run keeps its rows: in files only when asked, and its last state
// goes back into the model file as its new initial state.
TEST_F(RunRequestTest, AStoppedRunWritesItsRowsAndItsStateBackWhenAsked) {
  for (bool whenStopped : {false, true}) {
    const fs::path file = Model("stopped.svoc", SinkModel());
    fs::remove(folder_ / "stopped.csv");
    RunRequest request = FromFile(file);
    request.csv->whenStopped = whenStopped;
    request.writeBack = true;
    std::atomic<bool> stop{false};
    request.progress = [&stop](const RunProgress& p) { stop = p.point == 4; };
    const RunOutcome outcome = ExecuteRun(request, stop);
    EXPECT_EQ(outcome.kind, RunOutcomeKind::kStopped);
    EXPECT_EQ(outcome.run.points, 4);
    EXPECT_EQ(fs::exists(folder_ / "stopped.csv"), whenStopped);
    ASSERT_TRUE(outcome.writtenBackAt);
    EXPECT_NEAR(*outcome.writtenBackAt, 4.0, 1e-9);
    ModelDocument saved = labelled_;
    ASSERT_TRUE(ReadModel(file, saved).ok());
    EXPECT_EQ(saved.table(TableId::SK2).grid.cell(1, SinkRows::Initial),
              outcome.document.table(TableId::SK2).grid.cell(1, SinkRows::Initial));
    EXPECT_NE(saved.table(TableId::SK2).grid.cell(1, SinkRows::Initial), "0");
  }
}

}  // namespace
}  // namespace corvane
