/*
 * Runs batches of model files written to a temporary folder and checks each file's report entry,
 * the CSV files each run writes or leaves alone, stopping, failures inside a run, and that
 * parallel workers give the serial results. Helpers build small models, write them and read a CSV
 * back without its heading lines; a shared stop flag lets progress callbacks end a batch.
 */
#include "batch/batch_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/text_encoding.h"
#include "document/model_file.h"
#include "support/child_process.h"
#include "support/model_builder.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

// Passed together with a job count as the run settings of every batch below.
const fs::path kLabels = fs::path(CORVANE_DATA) / "int" / "sub1";

// A short run: an ambient source feeding a ventilated room with a sorbing wall.
ModelDocument SmallModel() {
  ModelDocument document = ValidModel();
  document.duration = "10";
  document.outputPoints = 0;  // 10 points
  AddComponent(document, TableId::Src0, {"", "Outdoor", "1", "5", "0.8", "n.a."});
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "0"});
  document.outputTypes = {"0) Air", "3) Sinks", "12) Fluxes"};
  return document;
}

class BatchRunnerTest : public TemporaryFolderTest {
 protected:
  fs::path Model(const std::string& name, const ModelDocument& document) {
    fs::path path = folder_ / name;
    EXPECT_TRUE(WriteModel(path, document).ok());
    return path;
  }
  std::string Csv(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(folder_ / name, bytes).ok()) << name;
    // The first lines name the file, folder, date and time; the table follows.
    std::vector<std::string> lines = SplitLines(bytes);
    std::string table;
    // Starting at index 3 drops the heading lines, so tables from runs at different times compare
    // equal.
    for (std::size_t i = 3; i < lines.size(); ++i)
      table += lines[i] + "\n";
    return table;
  }
  // Shared by every batch in a test; only the stop test sets it.
  std::atomic<bool> stop_{false};
};

TEST_F(BatchRunnerTest, EveryResultOfAModel) {
  ModelDocument faulty = SmallModel();
  faulty.roomVolume = "0";
  ModelDocument unstable = SmallModel();
  AddComponent(unstable, TableId::KD, Layer("S", "Unstable", "1e300"));
  ModelDocument noTables = SmallModel();
  noTables.outputTypes = {"13) Nothing to tabulate"};  // reserved: selects no table
  ModelDocument locked = SmallModel();

  // The files run in this order and the expected entries follow it one to one; vanished.svoc is
  // never written, so opening it fails.
  std::vector<fs::path> files = {
      Model("good.svoc", SmallModel()), Write("invalid.svoc", "\xEF\xBB\xBFSVOC"),
      folder_ / "vanished.svoc",        Model("faulty.svoc", faulty),
      Model("unstable.svoc", unstable), Model("no tables.svoc", noTables),
      Model("locked.svoc", locked),     Model("unwritable.svoc", SmallModel()),
  };
  Write("locked.csv", "an earlier run");
  // Only the Rate CSV is blocked, so this model fails when its CSV files are written.
  fs::create_directory(folder_ / "unwritable(Rate).csv");  // no file can replace a folder
  // A lock file next to locked.csv marks it open, so the earlier content must survive.
  Write(".~lock.locked.csv#", "someone");                  // a spreadsheet has it open
  BatchSummary summary = RunBatch(files, {kLabels, 1}, stop_);

  EXPECT_FALSE(summary.interrupted);
  // The summary's folder is the files' folder with a trailing separator.
  EXPECT_EQ(summary.folder, (folder_ / "").string());
  std::vector<std::string> expected = {
      PadFileName("good.svoc") + " = Success",
      PadFileName("invalid.svoc") + " = Fail (invalid model file)",
      PadFileName("vanished.svoc") + " = Fail (open file error)",
      PadFileName("faulty.svoc") + " = Fail (compile error)",
      PadFileName("unstable.svoc") + " = Fail (run-time error)",
      PadFileName("no tables.svoc") + kSuccess,  // which writes no CSV file
      PadFileName("locked.svoc") + " = Fail (file \"" + (folder_ / "locked.csv").string() +
          "\" is open)",
      PadFileName("unwritable.svoc") + " = Fail (CSV file could not be written)",
  };
  EXPECT_EQ(summary.entries, expected);
  // A model that succeeds with output tables writes two CSV files, the plain one and the (Rate)
  // one.
  EXPECT_TRUE(fs::exists(folder_ / "good.csv"));
  EXPECT_TRUE(fs::exists(folder_ / "good(Rate).csv"));
  std::string earlier;
  ASSERT_TRUE(ReadFileBytes(folder_ / "locked.csv", earlier).ok());
  EXPECT_EQ(earlier, "an earlier run");
  EXPECT_FALSE(fs::exists(folder_ / "unstable.csv"));
  EXPECT_FALSE(fs::exists(folder_ / "no tables.csv"));
  EXPECT_FALSE(fs::exists(folder_ / "no tables(Rate).csv"));
}

TEST_F(BatchRunnerTest, AFileWhoseCsvNamesAreTakenIsRefusedAndTheFirstResultsStay) {
  // Both files are named m.svoc, so the second one's CSV names are the first's; the lone run's
  // table is kept to check that it is not replaced.
  const fs::path first = Model("m.svoc", SmallModel());
  fs::create_directories(folder_ / "other");
  ModelDocument twin = SmallModel();
  twin.airInitial = "99";
  ASSERT_TRUE(WriteModel(folder_ / "other" / "m.svoc", twin).ok());
  ASSERT_EQ(RunBatch({first}, {kLabels, 1}, stop_).entries[0], PadFileName("m.svoc") + kSuccess);
  const std::string alone = Csv("m.csv");

  // Serial and two-worker runs must both refuse the second file and leave the first file's table
  // as it was.
  for (int jobs : {1, 2}) {
    BatchSummary summary = RunBatch({first, folder_ / "other" / "m.svoc"}, {kLabels, jobs}, stop_);
    EXPECT_EQ(summary.entries, (std::vector<std::string>{PadFileName("m.svoc") + kSuccess,
                                                         PadFileName("m.svoc") + kCsvNamesTaken}))
        << jobs;
    EXPECT_EQ(Csv("m.csv"), alone) << jobs;
  }
}

TEST_F(BatchRunnerTest, AReadOnlyFolderFailsTheModelBeforeItRuns) {
  const fs::path readOnly = folder_ / "read-only";
  fs::create_directories(readOnly);
  ASSERT_TRUE(WriteModel(readOnly / "m.svoc", SmallModel()).ok());
  ::chmod(readOnly.c_str(), 0555);
  // Run without the superuser's rights, which no folder permission binds.
  ChildResult result = RunInChild(
      [&] {
        std::string log;
        BatchProgress progress;
        // This callback would add text before the entry; its absence shows the folder is refused
        // before the model runs.
        progress.runStarted = [&](int, double) { log += "run started; "; };
        return log + RunBatch({readOnly / "m.svoc"}, {kLabels, 1}, stop_, progress).entries[0];
      },
      {.unprivileged = true});
  ::chmod(readOnly.c_str(), 0755);
  EXPECT_EQ(result.output, PadFileName("m.svoc") + kCsvWriteError);
  EXPECT_FALSE(fs::exists(readOnly / "m.csv"));
}

TEST_F(BatchRunnerTest, AFullDiskFailsTheModel) {
  const fs::path model = Model("m.svoc", SmallModel());
  ChildResult result = RunInChild(
      [&] {
        return RunBatch({model}, {kLabels, 1}, stop_).entries[0];
      },
      {.fileSizeLimit = 200, .ignoreFileSizeSignal = true});
  EXPECT_EQ(result.output, PadFileName("m.svoc") + kCsvWriteError);
  EXPECT_FALSE(fs::exists(folder_ / "m.csv"));
}

TEST_F(BatchRunnerTest, ACsvFileOpenedDuringTheRunIsNotWrittenOver) {
  const fs::path model = Model("m.svoc", SmallModel());
  Write("m.csv", "an earlier run");
  BatchProgress progress;
  progress.running = [&](int, const RunProgress& run) {
    // The lock file appears at the first output point, after the run has started, so the file is
    // found open only when the CSV is written.
    if (run.point == 1) Write(".~lock.m.csv#", "someone");  // opened in a spreadsheet
  };
  BatchSummary summary = RunBatch({model}, {kLabels, 1}, stop_, progress);
  EXPECT_EQ(summary.entries[0],
            PadFileName("m.svoc") + FileOpenSuffix((folder_ / "m.csv").string()));
  std::string earlier;
  ASSERT_TRUE(ReadFileBytes(folder_ / "m.csv", earlier).ok());
  EXPECT_EQ(earlier, "an earlier run");
}

// An exception in one model's run (memory, above all) fails that model with
// its reason; the batch goes on with the others, also on parallel workers.
TEST_F(BatchRunnerTest, AModelWhoseRunThrowsFailsAndTheBatchGoesOn) {
  std::vector<fs::path> files;
  for (const char* name : {"a.svoc", "b.svoc", "c.svoc"})
    files.push_back(Model(name, SmallModel()));
  for (int jobs : {1, 2}) {
    BatchProgress progress;
    progress.running = [](int index, const RunProgress& run) {
      // Only file 1 throws, at its third output point; with two workers the others run beside it
      // and must still succeed.
      if (index == 1 && run.point == 3) throw std::bad_alloc();
    };
    BatchSummary summary = RunBatch(files, {kLabels, jobs}, stop_, progress);
    EXPECT_FALSE(summary.interrupted);
    EXPECT_EQ(summary.entries,
              (std::vector<std::string>{PadFileName("a.svoc") + kSuccess,
                                        PadFileName("b.svoc") + " = Fail (not enough memory)",
                                        PadFileName("c.svoc") + kSuccess}))
        << jobs;
    EXPECT_FALSE(fs::exists(folder_ / "b.csv"));
  }
}

TEST_F(BatchRunnerTest, StopDuringTheSecondFileEndsTheBatch) {
  std::vector<fs::path> files;
  for (const char* name : {"a.svoc", "b.svoc", "c.svoc", "d.svoc"})
    files.push_back(Model(name, SmallModel()));
  BatchProgress progress;
  std::vector<int> runningIndexes;
  progress.running = [&](int index, const RunProgress& run) {
    if (runningIndexes.empty() || runningIndexes.back() != index) runningIndexes.push_back(index);
    // Setting the flag during file 1 ends the batch: file 1 loses its result and writes no CSV,
    // and files 2 and 3 never start, as the recorded indexes show.
    if (index == 1 && run.point == 1) stop_ = true;
  };
  BatchSummary summary = RunBatch(files, {kLabels, 1}, stop_, progress);
  EXPECT_TRUE(summary.interrupted);
  EXPECT_EQ(summary.entries,
            (std::vector<std::string>{PadFileName("a.svoc") + kSuccess, PadFileName("b.svoc"),
                                      PadFileName("c.svoc"), PadFileName("d.svoc")}));
  EXPECT_FALSE(fs::exists(folder_ / "b.csv"));
  EXPECT_EQ(runningIndexes, (std::vector<int>{0, 1}));
}

TEST_F(BatchRunnerTest, ParallelJobsGiveTheSerialResults) {
  std::vector<fs::path> files;
  for (int i = 0; i < 5; ++i) {
    ModelDocument document = SmallModel();
    document.airInitial = std::to_string(i);
    files.push_back(Model("room " + std::to_string(i) + ".svoc", document));
  }
  fs::create_directories(folder_ / "other");
  ModelDocument twin = SmallModel();
  twin.airInitial = "99";
  ASSERT_TRUE(WriteModel(folder_ / "other" / "room 1.svoc", twin).ok());
  // The twin shares room 1's CSV names, so the refusal must land the same way whatever order the
  // workers take.
  files.push_back(folder_ / "other" / "room 1.svoc");  // refused: file 1 has its CSV names

  BatchSummary serial = RunBatch(files, {kLabels, 1}, stop_);
  std::vector<std::string> serialCsv;
  for (int i = 0; i < 5; ++i)
    serialCsv.push_back(Csv("room " + std::to_string(i) + ".csv"));
  // The serial CSVs are removed so that the files read next can only come from the parallel run.
  for (int i = 0; i < 5; ++i)
    fs::remove(folder_ / ("room " + std::to_string(i) + ".csv"));

  BatchSummary parallel = RunBatch(files, {kLabels, 3}, stop_);
  EXPECT_EQ(parallel.entries, serial.entries);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Csv("room " + std::to_string(i) + ".csv"), serialCsv[i]) << i;
  // Tables of different models differ, so the equal comparisons above are not trivially true.
  EXPECT_NE(serialCsv[1], serialCsv[2]);
}

// The window lets the user change how many models run at once while the batch
// goes on; the workers never run more than the limit of the moment.
TEST_F(BatchRunnerTest, AJobLimitCapsTheModelsRunningAtOnce) {
  std::vector<fs::path> files;
  for (int i = 0; i < 4; ++i)
    files.push_back(Model("room " + std::to_string(i) + ".svoc", SmallModel()));
  // Starts at one and rises to two when file 1 finishes; the batch asks for three jobs, yet no
  // more than two may ever run together.
  std::atomic<int> limit{1};
  int running = 0, most = 0;
  std::vector<int> tablesRows;
  BatchProgress progress;
  // running counts models between the started and finished callbacks; most keeps its peak.
  progress.started = [&](int, const std::string&) { most = std::max(most, ++running); };
  progress.ran = [&](int, const OutputTables& tables) {
    tablesRows.push_back(tables.concentrationRow);
  };
  progress.finished = [&](int index, const std::string&) {
    --running;
    if (index == 1) limit = 2;
  };
  BatchSummary summary = RunBatch(files, {kLabels, 3, &limit}, stop_, progress);
  EXPECT_FALSE(summary.interrupted);
  EXPECT_LE(most, 2);
  // Each run hands over its tables: a header row, time 0 and 10 output points.
  EXPECT_EQ(tablesRows, std::vector<int>(4, tablesRows.front()));
  // All four runs reported, each with the same concentrationRow, and that value exceeds the ten
  // output points.
  EXPECT_GT(tablesRows.front(), 10);
}

}  // namespace
}  // namespace corvane
