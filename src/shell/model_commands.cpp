/*
 * Carries out the model file commands on the document it shares with the window, and asks every
 * question through Prompts. StartUp must come first, because it fixes the folders and the display
 * mode, and so the label set that every later clear and open reloads. Opens go through
 * OpenModelFile, which clears the tables and output before reading. Saves go through
 * WriteAndRecord, which writes the file and moves it to the top of the recent-files list.
 * ModelFname_, workFolder_, caption_ and saveDialog_ carry state from one command to the next,
 * such as the folder the next dialog starts in.
 */
#include "shell/model_commands.h"

#include <algorithm>
#include <cctype>

#include "common/text_encoding.h"
#include "document/model_file.h"
#include "shell/display_mode.h"
#include "shell/open_model.h"
#include "shell/recent_files.h"
#include "shell/row_labels.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

std::string FileName(const fs::path& path) {
  return path.filename().string();
}

// The cast to unsigned char keeps bytes above 127 within what std::toupper accepts; each byte is
// changed on its own.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::string ModelCaption(const fs::path& modelFile) {
  // For example a path ending in a.svoc gives the prefix followed by a.svoc, with no folder.
  return kCaptionPrefix + FileName(modelFile);
}

std::string SaveAsCaption(const fs::path& modelFile) {
  // The prefix already ends in two spaces, so a.svoc gives "Corvane 1.0:  : a.svoc".
  return std::string(kCaptionPrefix) + ": " + FileName(modelFile);
}

fs::path WithModelExtension(const fs::path& chosen) {
  std::string name = chosen.string();
  // The size test keeps substr from getting a start past the end. For example run.SVOC is kept as
  // it is, run becomes run.svoc, and run.svoc.bak becomes run.svoc.bak.svoc.
  if (name.size() >= 5 && EqualIgnoringCase(name.substr(name.size() - 5), ".svoc")) return chosen;
  return name + ".svoc";
}

ModelCommands::ModelCommands(ModelDocument& document, Prompts& prompts)
    : document_(document), prompts_(prompts) {}

Status ModelCommands::StartUp(const Folders& folders) {
  folders_ = folders;
  caption_ = kCaptionPrefix;
  // The display mode is read before the labels because it picks which label set folders_.labelSet
  // returns.
  if (Status status = ReadDisplayMode(folders_.displayModeFile(), displayMode_); !status.ok())
    return status;
  if (Status status = LoadRowLabels(document_, folders_.labelSet(displayMode_)); !status.ok())
    return status;
  // With FirstNew_ set, New skips AskToSave because no model has been shown yet; clearing it
  // afterwards makes every later New ask.
  FirstNew_ = true;
  New();
  FirstNew_ = false;
  // workFolder_ is set only after New, so on a first StartUp New still sees it empty and proposes
  // the bare kNewModelFile name.
  workFolder_ = folders_.work;
  saveDialog_.folder = workFolder_;
  return Status::Ok();
}

bool ModelCommands::NothingToSave() const {
  // Only the file name is compared, so a file named kNewModelFile in any folder counts; both
  // fields must also be empty once trimmed.
  return FileName(ModelFname_) == kNewModelFile && Trim(document_.roomVolume).empty() &&
         Trim(document_.baseVentilation).empty();
}

bool ModelCommands::AskToSave() {
  if (NothingToSave()) return true;
  // Yes calls Save, which returns nothing, so the calling command goes on even when the save
  // dialog was cancelled.
  switch (prompts_.askYesNoCancel(kSaveQuestion)) {
    case Answer::Cancel:
      return false;
    case Answer::Yes:
      Save();
      return true;
    case Answer::No:
      return true;
  }
  // Reached only for Answer::Other, which is taken like No.
  return true;
}

Status ModelCommands::ClearTables() {
  document_.clearTables();
  // The output of a run on the previous model is dropped together with the tables.
  output = OutputTables{};
  return LoadRowLabels(document_, folders_.labelSet(displayMode_));
}

CommandOutcome ModelCommands::New() {
  if (!FirstNew_ && !AskToSave()) return CommandOutcome::Unchanged;
  if (Status status = ClearTables(); !status.ok()) {
    prompts_.showError(status.text());
    // A label failure leaves the tables cleared, while ModelFname_, caption_ and the save dialog
    // keep the previous model's values.
    return CommandOutcome::TablesCleared;
  }
  Status status = ReadModel(folders_.templateModel(), document_);
  if (status.isIoFailure()) {
    // The template cannot be read: the platform's reason, and New ends here.
    prompts_.showError(status.detail());
    return CommandOutcome::TablesCleared;
  }
  // Any other failure of the template read is shown, and New still goes on to name the model as
  // new.
  if (!status.ok()) prompts_.showError(status.text());
  ModelFname_ = folders_.newModelPath();
  caption_ = ModelCaption(ModelFname_);
  // Example: with work folder D:/work this proposes D:/work/ followed by kNewModelFile.
  saveDialog_.fileName =
      workFolder_.empty() ? std::string(kNewModelFile) : (workFolder_ / kNewModelFile).string();
  return CommandOutcome::ModelLoaded;
}

bool ModelCommands::OpenModelFile(const fs::path& path) {
  // The output is dropped even if the open then fails.
  output = OutputTables{};
  Status status = OpenModelDocument(document_, path, folders_.labelSet(displayMode_));
  // ErrStr_ is replaced on every call, so it holds the text of the last open, successful or not.
  ErrStr_ = status.text();
  if (!status.ok()) {
    prompts_.showError(ErrStr_);
    return false;
  }
  caption_ = ModelCaption(path);
  saveDialog_.fileName = path.string();
  return true;
}

CommandOutcome ModelCommands::Open() {
  if (!AskToSave()) return CommandOutcome::Unchanged;
  std::optional<fs::path> chosen = prompts_.chooseModelToOpen(workFolder_);
  if (!chosen) return CommandOutcome::Unchanged;
  return OpenGiven(*chosen);
}

CommandOutcome ModelCommands::OpenGiven(const fs::path& path) {
  // The path is made absolute so that a bare name such as a.svoc still has a parent folder (the
  // current one) for workFolder_.
  fs::path file = fs::absolute(path);
  bool loaded = OpenModelFile(file);
  // The file name and work folder are taken even when the read failed, so the next Save proposes
  // this file.
  ModelFname_ = file;
  workFolder_ = file.parent_path();
  return loaded ? CommandOutcome::ModelLoaded : CommandOutcome::TablesCleared;
}

CommandOutcome ModelCommands::OpenDemo() {
  if (!AskToSave()) return CommandOutcome::Unchanged;
  std::optional<fs::path> chosen = prompts_.chooseModelToOpen(folders_.demos);
  if (!chosen) return CommandOutcome::Unchanged;
  bool loaded = OpenModelFile(*chosen);
  // The work folder becomes the demo folder; Save later starts its dialog in folders_.work
  // instead.
  workFolder_ = folders_.demos;
  ModelFname_ = *chosen;
  return loaded ? CommandOutcome::ModelLoaded : CommandOutcome::TablesCleared;
}

CommandOutcome ModelCommands::OpenRecent() {
  std::vector<std::string> recent;
  // A list that cannot be read is offered as empty and does not stop the command.
  if (!ReadRecentFiles(folders_.recentFilesFile(), recent).ok()) recent.clear();
  std::optional<fs::path> chosen = prompts_.chooseRecentFile(recent);
  if (!chosen || chosen->empty()) return CommandOutcome::Unchanged;
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing, so an unreachable path,
  // a folder or a missing file all give kFileNotFound.
  if (!fs::is_regular_file(*chosen, error)) {
    prompts_.showError(kFileNotFound);
    return CommandOutcome::Unchanged;
  }
  bool loaded = OpenModelFile(*chosen);
  // Unlike OpenGiven and OpenDemo, this leaves workFolder_ as it was.
  ModelFname_ = *chosen;
  return loaded ? CommandOutcome::ModelLoaded : CommandOutcome::TablesCleared;
}

CommandOutcome ModelCommands::OpenRecentAfterAsking() {
  if (!AskToSave()) return CommandOutcome::Unchanged;
  return OpenRecent();
}

void ModelCommands::Save() {
  saveDialog_.title = "Save current model";
  // Only the file name is proposed here; the start folder is chosen next.
  saveDialog_.fileName = FileName(ModelFname_);
  // A model whose path holds kWorkFolderName followed by "/" starts the dialog in workFolder_; any
  // other model starts in its own folder. The demo test after this appends "/" to the start folder
  // and compares in upper case, so a start folder that ends in the demo folder's name also
  // matches.
  fs::path start =
      ModelFname_.string().find(std::string(kWorkFolderName) + "/") != std::string::npos
          ? workFolder_
          : ModelFname_.parent_path();
  // Demonstration models are not offered to be saved over.
  if (Upper(start.string() + "/").find(Upper(kDemoFolderName) + "/") != std::string::npos)
    start = folders_.work;
  saveDialog_.folder = start;
  std::optional<fs::path> chosen = prompts_.chooseModelToSave(saveDialog_);
  if (!chosen) return;
  // Only Save adds the .svoc extension; SaveAs writes the chosen name as it stands.
  fs::path path = WithModelExtension(*chosen);
  WriteAndRecord(path, ModelCaption(path));
}

void ModelCommands::SaveAs() {
  saveDialog_.title = "Save current model as";
  std::optional<fs::path> chosen = prompts_.chooseModelToSave(saveDialog_);
  if (!chosen) return;
  std::error_code error;
  // With the error_code overload a failed check counts as not existing, so no question is asked.
  if (fs::exists(*chosen, error) &&
      !prompts_.confirm("File " + FileName(*chosen) + " already exists. Replace?"))
    return;
  WriteAndRecord(*chosen, SaveAsCaption(*chosen));
}

void ModelCommands::WriteAndRecord(const fs::path& path, const std::string& caption) {
  // A failed write is reported, and the commands go on as after a successful one.
  if (!WriteModel(path, document_).ok()) prompts_.showError(kFileIoError);
  // The work folder and caption follow the chosen file even when the write failed.
  workFolder_ = path.parent_path();
  caption_ = caption;
  // ModelFname_ is set only after the recent-files list was written; when that write fails,
  // ModelFname_ keeps the earlier path while caption_ already names the new file.
  if (Status status = UpdateRecentFiles(folders_.recentFilesFile(), path.string()); !status.ok()) {
    prompts_.showError(status.detail());
    return;
  }
  ModelFname_ = path;
}

void ModelCommands::RecordRecentFile() {
  // Records ModelFname_ as stored; a failure is shown and nothing else changes.
  if (Status status = UpdateRecentFiles(folders_.recentFilesFile(), ModelFname_.string());
      !status.ok())
    prompts_.showError(status.detail());
}

void ModelCommands::ChangeWorkFolder() {
  saveDialog_.title = "Change work folder";
  saveDialog_.folder = workFolder_;
  saveDialog_.fileName = FileName(ModelFname_);
  std::optional<fs::path> chosen = prompts_.chooseModelToSave(saveDialog_);
  if (!chosen) return;
  // Only the folder of the name picked in the save dialog is kept, and no file is written. The
  // carriage return puts the folder on a line of its own in the box.
  fs::path folder = chosen->parent_path();
  if (prompts_.confirm("Change work folder to:\r" + folder.string())) workFolder_ = folder;
}

bool ModelCommands::ChangeDisplay() {
  if (!prompts_.confirm(ChangeDisplayQuestion(displayMode_))) return false;
  // Any mode other than kSuperscriptDisplay switches to it.
  displayMode_ = displayMode_ == kSuperscriptDisplay ? kPlainDisplay : kSuperscriptDisplay;
  // ReplaceRowLabels keeps data columns and counters, so the model entered so far survives the
  // switch.
  if (!ReplaceRowLabels(document_, folders_.labelSet(displayMode_)).ok())
    prompts_.showError(kMissingSystemFiles);
  if (Status status = WriteDisplayMode(folders_.displayModeFile(), displayMode_); !status.ok())
    prompts_.showError(status.detail());
  // True once confirmed, even when the labels or the stored mode could not be written; those
  // failures are only shown.
  return true;
}

}  // namespace corvane
