#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The answers of a confirmation box; Other is a question's own further button.
enum class Answer { Yes, No, Cancel, Other };

// What a model file dialog shows when it opens: its title, the folder it starts
// in and the proposed file name.
struct FileDialogState {
  std::string title;
  std::filesystem::path folder;
  std::string fileName;
};

// Every question the commands ask the user and every message they show. The
// window answers with message boxes and file dialogs; tests answer from a script.
class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual void showError(const std::string& message) = 0;
  virtual void showInformation(const std::string& message) = 0;
  virtual void showMessage(const std::string& message) = 0;  // a plain box
  // A confirmation box with Yes and No; true only for Yes.
  virtual bool confirm(const std::string& question) = 0;
  // A confirmation box with Yes, No and Cancel.
  virtual Answer askYesNoCancel(const std::string& question) = 0;
  // A warning with Yes, No and a further button labelled `other` (Answer::Other).
  virtual Answer askWarning(const std::string& question, const std::string& other) = 0;

  // The model open dialog; nothing when it is cancelled.
  virtual std::optional<std::filesystem::path> chooseModelToOpen(
      const std::filesystem::path& folder) = 0;
  // The model open dialog with multiple selection; nothing when it is cancelled.
  virtual std::optional<std::vector<std::filesystem::path>> chooseModelsToOpen(
      const std::filesystem::path& folder) = 0;
  // The open dialog for a sweep description; nothing when it is cancelled.
  virtual std::optional<std::filesystem::path> chooseSweepToOpen(
      const std::filesystem::path& folder) = 0;
  // The open dialog for a fit description; nothing when it is cancelled.
  virtual std::optional<std::filesystem::path> chooseFitToOpen(
      const std::filesystem::path& folder) = 0;
  // The model save dialog; nothing when it is cancelled.
  virtual std::optional<std::filesystem::path> chooseModelToSave(const FileDialogState& dialog) = 0;
  // A folder dialog that starts in `folder`; nothing when it is cancelled.
  virtual std::optional<std::filesystem::path> chooseFolder(
      const std::string& title, const std::filesystem::path& folder) = 0;
  // The recent-files dialog over the listed paths; nothing when no file was chosen.
  virtual std::optional<std::filesystem::path> chooseRecentFile(
      const std::vector<std::string>& recentFiles) = 0;
};

}  // namespace corvane
