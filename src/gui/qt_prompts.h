#pragma once

#include <QWidget>

#include "shell/prompts.h"

namespace corvane {

// The user's answers through message boxes and the platform's file dialogs.
class QtPrompts : public Prompts {
 public:
  // Boxes and dialogs are shown over `parent` (centred on the screen without one).
  void setParent(QWidget* parent) { parent_ = parent; }

  void showError(const std::string& message) override;
  void showInformation(const std::string& message) override;
  void showMessage(const std::string& message) override;
  bool confirm(const std::string& question) override;
  Answer askYesNoCancel(const std::string& question) override;
  Answer askWarning(const std::string& question, const std::string& other) override;
  std::optional<std::filesystem::path> chooseFolder(const std::string& title,
                                                    const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> chooseModelToOpen(
      const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> chooseSweepToOpen(
      const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> chooseFitToOpen(
      const std::filesystem::path& folder) override;
  std::optional<std::vector<std::filesystem::path>> chooseModelsToOpen(
      const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> chooseModelToSave(const FileDialogState& dialog) override;
  std::optional<std::filesystem::path> chooseRecentFile(
      const std::vector<std::string>& recentFiles) override;

 private:
  std::optional<std::filesystem::path> chooseDescription(const QString& title, const QString& filter,
                                                         const std::filesystem::path& folder);
  QWidget* parent_ = nullptr;
};

}  // namespace corvane
