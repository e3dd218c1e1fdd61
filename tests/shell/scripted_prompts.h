#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/prompts.h"

namespace corvane {

// Prompts that answer from a script and record what was shown and asked. A
// question or dialog without a scripted answer is recorded in `unexpected` and
// answered with Cancel (or a cancelled dialog).
class ScriptedPrompts : public Prompts {
 public:
  std::vector<std::string> errors, informations, messages, questions;
  std::deque<Answer> answers;                              // confirm and askYesNoCancel
  std::deque<std::optional<std::filesystem::path>> files;  // every file dialog
  std::deque<std::optional<std::vector<std::filesystem::path>>> fileLists;  // multiple selection
  std::vector<FileDialogState> saveDialogs;           // what each save dialog showed
  std::vector<std::filesystem::path> openFolders;     // where each open dialog started
  std::vector<std::vector<std::string>> recentLists;  // what each recent dialog listed
  std::vector<std::string> warnings;                  // each askWarning question
  std::vector<std::string> warningChoices;            // the further button of each

  void showError(const std::string& message) override { errors.push_back(message); }
  void showInformation(const std::string& message) override { informations.push_back(message); }
  void showMessage(const std::string& message) override { messages.push_back(message); }
  bool confirm(const std::string& question) override { return next(question) == Answer::Yes; }
  Answer askYesNoCancel(const std::string& question) override { return next(question); }
  Answer askWarning(const std::string& question, const std::string& other) override {
    warnings.push_back(question);
    warningChoices.push_back(other);
    return next(question);
  }
  std::optional<std::filesystem::path> chooseModelToOpen(
      const std::filesystem::path& folder) override {
    openFolders.push_back(folder);
    return nextFile();
  }
  std::optional<std::vector<std::filesystem::path>> chooseModelsToOpen(
      const std::filesystem::path& folder) override {
    openFolders.push_back(folder);
    if (fileLists.empty()) {
      unexpected.push_back("multiple-selection file dialog");
      return std::nullopt;
    }
    auto files = fileLists.front();
    fileLists.pop_front();
    return files;
  }
  std::optional<std::filesystem::path> chooseSweepToOpen(
      const std::filesystem::path& folder) override {
    openFolders.push_back(folder);
    return nextFile();
  }
  std::optional<std::filesystem::path> chooseFitToOpen(
      const std::filesystem::path& folder) override {
    openFolders.push_back(folder);
    return nextFile();
  }
  std::optional<std::filesystem::path> chooseModelToSave(const FileDialogState& dialog) override {
    saveDialogs.push_back(dialog);
    return nextFile();
  }
  std::optional<std::filesystem::path> chooseFolder(const std::string&,
                                                    const std::filesystem::path& folder) override {
    openFolders.push_back(folder);
    return nextFile();
  }
  std::optional<std::filesystem::path> chooseRecentFile(
      const std::vector<std::string>& recentFiles) override {
    recentLists.push_back(recentFiles);
    return nextFile();
  }

  std::vector<std::string> unexpected;

  // Every scripted answer was used and nothing unscripted was asked.
  bool allUsed() const {
    return answers.empty() && files.empty() && fileLists.empty() && unexpected.empty();
  }

 private:
  Answer next(const std::string& question) {
    questions.push_back(question);
    if (answers.empty()) {
      unexpected.push_back(question);
      return Answer::Cancel;
    }
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::filesystem::path> nextFile() {
    if (files.empty()) {
      unexpected.push_back("file dialog");
      return std::nullopt;
    }
    auto file = files.front();
    files.pop_front();
    return file;
  }
};

}  // namespace corvane
