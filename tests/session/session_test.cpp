/*
 * Tests drive a Session through its commands. ScriptedPrompts supplies the queued answers and file
 * choices, and it records the questions, errors and dialogs. Each test queues its inputs, calls a
 * command, then checks the caption, model file name, work folder, document tables and the prompts
 * that were recorded. The fixture copies the shipped system and work folders into a temporary
 * folder and resolves Folders there, so StartUp has to run before any other command. The
 * recent-file list and the display-mode file are read back from disk to see what a command wrote.
 */
#include "session/session.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "document/model_file.h"
#include "shell/display_mode.h"
#include "shell/recent_files.h"
#include "shell/row_labels.h"
#include "shell/scripted_prompts.h"
#include "support/temporary_folder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

// A program folder laid out from the shipped system files, started up.
class SessionTest : public TemporaryFolderTest {
 protected:
  // The true argument makes the temporary program folder count as writable, so settings, the
  // recent list and the work folder all stay inside it, as FoldersTest shows for that case.
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    fs::copy(fs::path(CORVANE_DATA) / "int", folder_ / "int", fs::copy_options::recursive);
    fs::copy(fs::path(CORVANE_DATA) / "work", folder_ / kWorkFolderName,
             fs::copy_options::recursive);
    ASSERT_TRUE(ResolveFolders(folder_, true, folder_ / "user", folders_).ok());
  }

  // The ASSERT sits in a void helper because a gtest ASSERT returns from the function it is in, so
  // a failed start ends only this helper.
  void StartUp() { ASSERT_TRUE(session_.StartUp(folders_).ok()); }

  // It uses EXPECT rather than ASSERT so that it can still return a value; on a failed read it
  // returns whatever was read.
  std::vector<std::string> Recent() {
    std::vector<std::string> paths;
    EXPECT_TRUE(ReadRecentFiles(folders_.recentFilesFile(), paths).ok());
    return paths;
  }

  Folders folders_;
  ScriptedPrompts prompts_;
  // Members are built in declaration order, so prompts_ exists before session_ takes it.
  Session session_{prompts_};
  // It is bound after session_ is built; tests read it to see the document that edits and commands
  // change.
  const ModelDocument& document_ = session_.document();
};

// A fresh start loads the new model from the work folder, with nothing to save and each table at
// one available column.
TEST_F(SessionTest, StartUpCreatesTheNewModel) {
  StartUp();
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  model-1.svoc");
  EXPECT_EQ(session_.ModelFname(), folder_ / kWorkFolderName / "model-1.svoc");
  EXPECT_EQ(session_.workFolder(), folder_ / kWorkFolderName);
  EXPECT_EQ(session_.saveDialog().fileName, "model-1.svoc");
  EXPECT_EQ(session_.saveDialog().folder, folder_ / kWorkFolderName);
  EXPECT_TRUE(session_.NothingToSave());
  for (const ComponentTable& table : document_.tables) {
    EXPECT_EQ(table.c_avail, 1);
    // Column 0 holds the row labels and row 0 holds the column numbers, so the first data column
    // is headed 1.
    EXPECT_FALSE(table.grid.cell(0, 1).empty()) << table.kind().gridName;  // row labels
    EXPECT_EQ(table.grid.cell(1, 0), "1");
  }
  EXPECT_EQ(document_.roomVolume, "");
  EXPECT_TRUE(prompts_.allUsed());
}

// Each case hides one system file. A missing display-mode file fails with the platform's text,
// while a missing label file fails with kMissingSystemFiles. Either way the caption stays the bare
// prefix and no model name is set.
TEST_F(SessionTest, StartUpStopsAtAMissingSystemFile) {
  struct Case {
    const char* missing;
    const char* message;  // empty: the platform's own text
  } cases[] = {{"int/dsp-mode.txt", ""}, {"int/sub0/ParamList_APM2.txt", kMissingSystemFiles}};
  for (const Case& c : cases) {
    fs::rename(folder_ / c.missing, folder_ / "put aside");
    // A fresh Session per case keeps one failed start from carrying over into the next.
    Session commands(prompts_);
    Status status = commands.StartUp(folders_);
    EXPECT_FALSE(status.ok()) << c.missing;
    // An empty message means only the failure is checked, not its text.
    if (*c.message) {
      EXPECT_EQ(status.text(), c.message);
    }
    EXPECT_EQ(commands.caption(), kCaptionPrefix) << c.missing;
    EXPECT_TRUE(commands.ModelFname().empty());
    // EXPECT does not return, so the file is always put back and the next case misses only its own
    // file.
    fs::rename(folder_ / "put aside", folder_ / c.missing);
  }
}

// A change to any field counts, Cancel keeps the model, and No discards it. Yes runs Save, and New
// still goes on even if that save dialog is cancelled.
TEST_F(SessionTest, NewAsksToSaveOnlyWhenThereIsSomethingToSave) {
  StartUp();
  EXPECT_EQ(session_.New(), CommandOutcome::ModelLoaded);  // the untouched new model
  EXPECT_TRUE(prompts_.questions.empty());
  // Any change of the new model is worth the question, even while the room's
  // volume and ventilation rate are still empty.
  session_.edit().notes = {"kitchen, before the fitting"};
  prompts_.answers = {Answer::No};
  EXPECT_EQ(session_.New(), CommandOutcome::ModelLoaded);
  EXPECT_EQ(prompts_.questions, std::vector<std::string>{kSaveQuestion});
  // The list is cleared so that the next check counts only the Cancel and No rounds, which both
  // asked.
  prompts_.questions.clear();

  session_.edit().roomVolume = "30";
  prompts_.answers = {Answer::Cancel};
  EXPECT_EQ(session_.New(), CommandOutcome::Unchanged);
  EXPECT_EQ(document_.roomVolume, "30");

  prompts_.answers = {Answer::No};
  EXPECT_EQ(session_.New(), CommandOutcome::ModelLoaded);
  EXPECT_EQ(document_.roomVolume, "");
  EXPECT_EQ(prompts_.questions, (std::vector<std::string>{kSaveQuestion, kSaveQuestion}));

  // Yes runs Save; cancelling its dialog still goes on with New.
  session_.edit().baseVentilation = "0.5";
  prompts_.answers = {Answer::Yes};
  // An empty file choice is a cancelled dialog, here the one that Save opens after Yes.
  prompts_.files = {std::nullopt};
  EXPECT_EQ(session_.New(), CommandOutcome::ModelLoaded);
  EXPECT_EQ(prompts_.saveDialogs.back().title, "Save current model");
  EXPECT_EQ(document_.baseVentilation, "");
  EXPECT_TRUE(prompts_.allUsed());
}

TEST_F(SessionTest, YesToTheSaveQuestionSavesBeforeOpening) {
  StartUp();
  session_.edit().roomVolume = "42";
  fs::path saved = folder_ / "saved.svoc";
  fs::path demo = folders_.demos / "Vinyl flooring and sorbing walls.svoc";
  prompts_.answers = {Answer::Yes};
  // Files are taken in call order: the save dialog gets saved, then the open dialog gets demo.
  prompts_.files = {saved, demo};
  EXPECT_EQ(session_.Open(), CommandOutcome::ModelLoaded);
  EXPECT_TRUE(prompts_.allUsed());
  ModelDocument reread;
  ASSERT_TRUE(ReadModel(saved, reread).ok());
  EXPECT_EQ(reread.roomVolume, "42");
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  Vinyl flooring and sorbing walls.svoc");
  EXPECT_EQ(session_.ModelFname(), demo);
  // Opening a model moves the work folder to that model's folder.
  EXPECT_EQ(session_.workFolder(), folders_.demos);
  // Opening does not put the model on the recent list; saving did.
  EXPECT_EQ(Recent(), std::vector<std::string>{saved.string()});
}

TEST_F(SessionTest, SaveAppendsTheExtensionByTheCaseRule) {
  StartUp();
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"plain", "plain.svoc"},
               {"upper.SVOC", "upper.SVOC"},
               {"mixed.SvOc", "mixed.SvOc"},
               {"notes.txt", "notes.txt.svoc"}};
  for (const Case& c : cases) {
    prompts_.files = {folder_ / "models" / c.chosen};
    // After the first pass this is a no-op.
    fs::create_directories(folder_ / "models");
    session_.Save();
    fs::path written = folder_ / "models" / c.written;
    EXPECT_TRUE(fs::is_regular_file(written)) << c.chosen;
    EXPECT_EQ(session_.caption(), std::string("Corvane 1.0:  ") + c.written);
    EXPECT_EQ(session_.ModelFname(), written);
    EXPECT_EQ(session_.workFolder(), folder_ / "models");
    EXPECT_EQ(Recent().front(), written.string());
  }
  // Four files, one per case, show that each save wrote under its own name.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "models"), fs::directory_iterator()), 4);
  EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(SessionTest, SaveOfADemonstrationModelStartsInTheWorkFolder) {
  StartUp();
  fs::path demo = folders_.demos / "Vinyl flooring and sorbing walls.svoc";
  // demo answers the OpenDemo dialog and the empty choice cancels the save dialog.
  prompts_.files = {demo, std::nullopt};
  session_.OpenDemo();
  session_.Save();
  ASSERT_EQ(prompts_.saveDialogs.size(), 1u);
  // The save dialog starts in the work folder rather than beside the demo, and the demo's file
  // name is offered.
  EXPECT_EQ(prompts_.saveDialogs[0].folder, folders_.work);
  EXPECT_EQ(prompts_.saveDialogs[0].fileName, "Vinyl flooring and sorbing walls.svoc");
  EXPECT_EQ(prompts_.openFolders, std::vector<fs::path>{folders_.demos});
}

// SaveAs asks before it replaces an existing file. No leaves the file and the caption as they
// were, and Yes writes to the exact name chosen.
TEST_F(SessionTest, SaveAsAsksBeforeReplacingAndWritesTheColonCaption) {
  StartUp();
  fs::path target = folder_ / "existing.txt";
  Write("existing.txt", "keep me");
  session_.edit().roomVolume = "12";

  prompts_.files = {target};
  prompts_.answers = {Answer::No};
  session_.SaveAs();
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(target, bytes).ok());
  EXPECT_EQ(bytes, "keep me");
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  model-1.svoc");
  EXPECT_EQ(prompts_.questions.back(), "File existing.txt already exists. Replace?");

  prompts_.files = {target};
  prompts_.answers = {Answer::Yes};
  // The second round answers Yes, so the model replaces the file.
  session_.SaveAs();
  ModelDocument reread;
  ASSERT_TRUE(ReadModel(target, reread).ok());  // no ".svoc" appended by Save as
  EXPECT_EQ(reread.roomVolume, "12");
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  : existing.txt");
  EXPECT_EQ(session_.ModelFname(), target);
  EXPECT_EQ(prompts_.saveDialogs.back().title, "Save current model as");
  EXPECT_TRUE(prompts_.allUsed());
}

// The write error is shown, yet the caption and model name already take the chosen target.
TEST_F(SessionTest, FailedWriteIsReportedAndTheCommandGoesOn) {
  StartUp();
  fs::path target = folder_ / "no such folder" / "m.svoc";
  prompts_.files = {target};
  session_.Save();
  EXPECT_EQ(prompts_.errors, std::vector<std::string>{kFileIoError});
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  m.svoc");
  EXPECT_EQ(session_.ModelFname(), target);
}

// A file that can't be read leaves the old caption, but the model name and work folder follow the
// faulty file. The tables are reset to one column with their labels reloaded.
TEST_F(SessionTest, OpenOfAFaultyFileLeavesTheCaptionAndClearsTheTables) {
  StartUp();
  prompts_.files = {folders_.demos / "Vinyl flooring and sorbing walls.svoc"};
  ASSERT_EQ(session_.OpenDemo(), CommandOutcome::ModelLoaded);
  // The demo fills more than one KD column, so the reset to 1 below is visible.
  ASSERT_GT(document_.table(TableId::KD).c_avail, 1);
  std::string caption = session_.caption();

  fs::path faulty = Write("elsewhere/faulty.svoc", "not a model\r\n");
  prompts_.files = {faulty};
  prompts_.answers = {Answer::No};  // the demo has a room volume
  EXPECT_EQ(session_.Open(), CommandOutcome::TablesCleared);
  EXPECT_EQ(prompts_.errors, std::vector<std::string>{kUnrecognizableFormat});
  EXPECT_EQ(session_.ErrStr(), kUnrecognizableFormat);
  EXPECT_EQ(session_.caption(), caption);
  EXPECT_EQ(session_.ModelFname(), faulty);
  EXPECT_EQ(session_.workFolder(), folder_ / "elsewhere");
  EXPECT_EQ(document_.table(TableId::KD).c_avail, 1);
  EXPECT_FALSE(document_.table(TableId::KD).grid.cell(0, 1).empty());
}

// OpenGiven asks no save question even with unsaved edits. It resolves a relative path against the
// current directory.
TEST_F(SessionTest, ModelGivenAtStartIsOpenedWithoutAQuestionFromARelativePath) {
  StartUp();
  session_.edit().roomVolume = "30";  // something to save: still no question
  // The fixture has filled tables, which the KD check below relies on.
  Write("given/model.svoc", ReadFixture("full.svoc"));
  fs::path before = fs::current_path();
  fs::current_path(folder_);
  CommandOutcome outcome = session_.OpenGiven("given/model.svoc");
  // The working directory is process-wide, so it is restored right after the call and before any
  // check.
  fs::current_path(before);
  EXPECT_EQ(outcome, CommandOutcome::ModelLoaded);
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  model.svoc");
  EXPECT_EQ(session_.ModelFname(), folder_ / "given" / "model.svoc");
  EXPECT_EQ(session_.workFolder(), folder_ / "given");
  EXPECT_GT(document_.table(TableId::KD).c_avail, 1);
  EXPECT_TRUE(prompts_.allUsed());
}

// OpenRecent shows the stored list and opens the chosen file without moving the work folder. A
// chosen file that no longer exists gives kFileNotFound and keeps the current model.
TEST_F(SessionTest, OpenRecentFileLeavesTheWorkFolderAndReportsAMissingFile) {
  StartUp();
  fs::path model = Write("kept/model.svoc", ReadFixture("full.svoc"));
  ASSERT_TRUE(UpdateRecentFiles(folders_.recentFilesFile(), model.string()).ok());

  prompts_.files = {model};
  EXPECT_EQ(session_.OpenRecent(), CommandOutcome::ModelLoaded);
  EXPECT_EQ(prompts_.recentLists.back(), std::vector<std::string>{model.string()});
  EXPECT_EQ(session_.ModelFname(), model);
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  model.svoc");
  EXPECT_EQ(session_.workFolder(), folder_ / kWorkFolderName);

  // The tool button asks first; Cancel ends it before the dialog.
  prompts_.answers = {Answer::Cancel};
  EXPECT_EQ(session_.OpenRecentAfterAsking(), CommandOutcome::Unchanged);
  // Still one list shown, so Cancel ended the command before the list dialog.
  EXPECT_EQ(prompts_.recentLists.size(), 1u);

  // The choice is scripted directly; the file neither exists nor is on the list.
  prompts_.files = {folder_ / "gone.svoc"};
  EXPECT_EQ(session_.OpenRecent(), CommandOutcome::Unchanged);
  EXPECT_EQ(prompts_.errors, std::vector<std::string>{kFileNotFound});
  EXPECT_EQ(session_.ModelFname(), model);
  EXPECT_TRUE(prompts_.allUsed());
}

// The folder is chosen through a save dialog pre-filled with the model's file name. The chosen
// file's folder is put in a confirmation question, and only Yes adopts it.
TEST_F(SessionTest, ChangeWorkFolderTakesTheChosenFolderOnYes) {
  StartUp();
  prompts_.files = {folder_ / "projects" / "any.svoc"};
  prompts_.answers = {Answer::Yes};
  session_.ChangeWorkFolder();
  EXPECT_EQ(prompts_.saveDialogs.back().title, "Change work folder");
  EXPECT_EQ(prompts_.saveDialogs.back().fileName, "model-1.svoc");
  EXPECT_EQ(prompts_.questions.back(),
            "Change work folder to:\r" + (folder_ / "projects").string());
  EXPECT_EQ(session_.workFolder(), folder_ / "projects");
  prompts_.files = {folder_ / "other" / "any.svoc"};
  prompts_.answers = {Answer::No};
  session_.ChangeWorkFolder();
  EXPECT_EQ(session_.workFolder(), folder_ / "projects");
}

TEST_F(SessionTest, ChangeDisplayKeepsTheModelAndWritesTheMode) {
  StartUp();
  prompts_.files = {folders_.demos / "Vinyl flooring and sorbing walls.svoc"};
  session_.OpenDemo();
  // This is a copy, so the comparison below sees the table as it was before the change.
  ComponentTable before = document_.table(TableId::KD);
  ASSERT_NE(before.grid.cell(0, 2).find("²"), std::string::npos);

  prompts_.answers = {Answer::Yes};
  EXPECT_TRUE(session_.ChangeDisplay());
  // The question text depends on the mode being left, here 0.
  EXPECT_EQ(prompts_.questions.back(), ChangeDisplayQuestion(0));
  EXPECT_EQ(session_.displayMode(), 1);
  const ComponentTable& after = document_.table(TableId::KD);
  // Mode 1 shows labels without superscripts, so column 0 is rebuilt through RemoveSuperscripts.
  EXPECT_EQ(after.grid.cell(0, 2), RemoveSuperscripts(before.grid.cell(0, 2)));
  EXPECT_EQ(after.c_avail, before.c_avail);
  // Column 0 is skipped: only the labels change, and the data columns stay as they were.
  for (int column = 1; column < after.c_avail; ++column)
    for (int row = 0; row < after.grid.rowCount(); ++row)
      EXPECT_EQ(after.grid.cell(column, row), before.grid.cell(column, row));
  int written = -1;
  ASSERT_TRUE(ReadDisplayMode(folders_.displayModeFile(), written).ok());
  EXPECT_EQ(written, 1);

  // No keeps mode 1 and returns false.
  prompts_.answers = {Answer::No};
  EXPECT_FALSE(session_.ChangeDisplay());
  EXPECT_EQ(session_.displayMode(), 1);
}

// Only a model file that exists joins the recent files: a run of a model
// never saved leaves the list as it was.
TEST_F(SessionTest, AModelNeverSavedDoesNotJoinTheRecentFiles) {
  StartUp();
  session_.edit().roomVolume = "30";
  // The model file has not been written yet, so nothing is recorded.
  session_.RecordRecentFile();
  EXPECT_TRUE(Recent().empty());
  prompts_.files = {folder_ / "room.svoc"};
  session_.Save();
  session_.RecordRecentFile();
  // Save already put the file on the list; recording it again still leaves one entry.
  EXPECT_EQ(Recent(), std::vector<std::string>{(folder_ / "room.svoc").string()});
}

// The modified flag follows the user's work: clear after New, Open and a
// save, set by any edit and kept by a failed save. Every change of the document
// counts a revision, and only a new revision makes the compile run again.
TEST_F(SessionTest, EditsMarkTheModelAndTheCompileFollowsTheRevision) {
  StartUp();
  const fs::path demo = folders_.demos / "Vinyl flooring and sorbing walls.svoc";
  prompts_.files = {demo};
  session_.OpenDemo();
  std::vector<SessionChange> changes;
  // The observer sees every change from here on, in order.
  session_.setObserver([&changes](SessionChange change) { changes.push_back(change); });
  EXPECT_FALSE(session_.modified());

  session_.edit().roomVolume = "30";
  session_.edit().baseVentilation = "0.5";
  EXPECT_TRUE(session_.modified());
  // The first edit marks the model and then reports the document change. The second edit finds it
  // already marked, so it reports only the document change.
  EXPECT_EQ(changes, (std::vector<SessionChange>{SessionChange::kModified, SessionChange::kDocument,
                                                 SessionChange::kDocument}));
  const CompileResult& compiled = session_.Compile();
  ASSERT_TRUE(compiled.outcome.ok()) << compiled.outcome.status.text();
  const double* state = compiled.compiled->y.data();
  // The same data pointer shows that no new compile ran without a new revision.
  EXPECT_EQ(session_.Compile().compiled->y.data(), state);  // the same compile again
  const std::uint64_t revision = session_.revision();
  session_.edit().roomVolume = "60";
  EXPECT_GT(session_.revision(), revision);
  // The new volume of 60 reaches the model only through a fresh compile.
  EXPECT_EQ(session_.Compile().compiled->model.V0, 60);

  // A save that fails keeps the mark; one that succeeds clears it.
  prompts_.files = {folder_ / "missing folder" / "room.svoc", folder_ / "room.svoc"};
  session_.Save();
  EXPECT_TRUE(session_.modified());
  session_.Save();
  EXPECT_FALSE(session_.modified());
  EXPECT_EQ(session_.caption(), "Corvane 1.0:  room.svoc");

  session_.edit().duration = "5";
  prompts_.files = {demo};
  // The duration edit made the model modified, so OpenDemo asks first.
  prompts_.answers = {Answer::No};  // "Save current model?"
  session_.OpenDemo();
  EXPECT_FALSE(session_.modified());
  EXPECT_TRUE(prompts_.allUsed());
}

}  // namespace
}  // namespace corvane
