#pragma once

#include <filesystem>
#include <string>

#include "common/status.h"
#include "document/model_document.h"
#include "document/string_grid.h"
#include "output/output_tables.h"
#include "shell/folders.h"
#include "shell/prompts.h"

namespace corvane {

inline constexpr const char* kCaptionPrefix = "Corvane 1.0:  ";
inline constexpr const char* kSaveQuestion = "Save current model?";
inline constexpr const char* kFileNotFound = "This file cannot be found.";

// The main window's caption for a model file: the prefix and the file name
// without folder. Save as writes ": " between them.
std::string ModelCaption(const std::filesystem::path& modelFile);
std::string SaveAsCaption(const std::filesystem::path& modelFile);

// The save name rule: ".svoc" is appended unless the name already ends with it
// in any mix of letter case.
std::filesystem::path WithModelExtension(const std::filesystem::path& chosen);

// What a command did to the tables, so that the window knows what to show again.
enum class CommandOutcome {
  Unchanged,      // the tables are as they were
  TablesCleared,  // the tables were cleared, but no model was loaded
  ModelLoaded,    // a model was loaded: every page returns to its first sub-page
};

// The current model's file, the folders and dialogs around it, and the model
// commands of the File and Utilities menus. The document is the model in the
// window; the window keeps it up to date as the user types.
class ModelCommands {
 public:
  ModelCommands(ModelDocument& document, Prompts& prompts);

  // The start-up after the title screen: display mode, row labels, the new model
  // from the template and the work folder. A failure is returned with the text
  // to show, and the start-up stops there.
  Status StartUp(const Folders& folders);

  CommandOutcome New();
  CommandOutcome Open();
  // Opens a model named when the program was started (a file given on its
  // command line, as a file manager does on a double-click); asks nothing.
  CommandOutcome OpenGiven(const std::filesystem::path& path);
  CommandOutcome OpenDemo();
  CommandOutcome OpenRecent();             // the menu entry: asks nothing first
  CommandOutcome OpenRecentAfterAsking();  // the tool button: may ask to save first
  void Save();
  void SaveAs();
  // Asks "Save current model?" when there is something to save; false when the
  // user cancelled, which ends the calling command.
  bool AskToSave();
  // Puts the model's file at the top of the recent-files list, as after a run.
  void RecordRecentFile();
  void ChangeWorkFolder();
  // Switches the display mode after asking; true when it was switched.
  bool ChangeDisplay();

  // True when there is nothing to save: the model is still the untouched new
  // model-1.svoc with no room volume and no base ventilation rate.
  bool NothingToSave() const;

  // Clears the tables and reads a model file into them; the failure's text is
  // shown and kept in ErrStr. Used by the open commands and the batch runner.
  bool OpenModelFile(const std::filesystem::path& path);

  const Folders& folders() const { return folders_; }
  int displayMode() const { return displayMode_; }
  const std::filesystem::path& workFolder() const { return workFolder_; }
  const std::filesystem::path& ModelFname() const { return ModelFname_; }
  const std::string& caption() const { return caption_; }
  const std::string& ErrStr() const { return ErrStr_; }
  const FileDialogState& saveDialog() const { return saveDialog_; }

  // The output tables of the last run (concentrations and mass fluxes).
  OutputTables output;

 private:
  // Empties the tables and output tables and reloads the row labels.
  Status ClearTables();
  // Writes the model to a chosen file and brings the shell up to date with it.
  void WriteAndRecord(const std::filesystem::path& path, const std::string& caption);

  ModelDocument& document_;
  Prompts& prompts_;
  Folders folders_;
  int displayMode_ = 0;
  std::filesystem::path workFolder_;
  std::filesystem::path ModelFname_;
  std::string caption_ = kCaptionPrefix;
  std::string ErrStr_ = "OK";
  bool FirstNew_ = false;
  FileDialogState saveDialog_{"Save Model", {}, "Model1"};
};

}  // namespace corvane
