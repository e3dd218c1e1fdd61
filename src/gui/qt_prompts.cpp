#include "gui/qt_prompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/open_recent_form.h"
#include "gui/qt_text.h"

namespace corvane {
namespace {

constexpr const char* kTitle = "Corvane";

std::optional<std::filesystem::path> RunFileDialog(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(S(dialog.selectedFiles().first()));
}

}  // namespace

void QtPrompts::showError(const std::string& message) {
  QMessageBox::critical(parent_, kTitle, MessageText(message));
}

void QtPrompts::showInformation(const std::string& message) {
  QMessageBox::information(parent_, kTitle, MessageText(message));
}

void QtPrompts::showMessage(const std::string& message) {
  QMessageBox box(QMessageBox::NoIcon, kTitle, MessageText(message), QMessageBox::Ok, parent_);
  box.exec();
}

bool QtPrompts::confirm(const std::string& question) {
  return QMessageBox::question(parent_, kTitle, MessageText(question),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtPrompts::askYesNoCancel(const std::string& question) {
  switch (QMessageBox::question(parent_, kTitle, MessageText(question),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

Answer QtPrompts::askWarning(const std::string& question, const std::string& other) {
  QMessageBox box(QMessageBox::Warning, kTitle, MessageText(question),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  QAbstractButton* otherButton = box.addButton(Q(other), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Yes);
  box.exec();
  if (box.clickedButton() == otherButton) return Answer::Other;
  return box.clickedButton() == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const std::string& title,
                                                             const std::filesystem::path& folder) {
  QFileDialog dialog(parent_, Q(title), Q(folder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return RunFileDialog(dialog);
}

std::optional<std::filesystem::path> QtPrompts::chooseModelToOpen(
    const std::filesystem::path& folder) {
  QFileDialog dialog(parent_, "Open", Q(folder), "SVOC model (*.svoc)");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("svoc");
  return RunFileDialog(dialog);
}

std::optional<std::filesystem::path> QtPrompts::chooseSweepToOpen(
    const std::filesystem::path& folder) {
  return chooseDescription("Open Sweep Description", "Sweep description (*.sweep.toml)", folder);
}

std::optional<std::filesystem::path> QtPrompts::chooseFitToOpen(
    const std::filesystem::path& folder) {
  return chooseDescription("Open Fit Description", "Fit description (*.fit.toml)", folder);
}

// An open dialog for a description file of `filter`'s kind (or any file).
std::optional<std::filesystem::path> QtPrompts::chooseDescription(
    const QString& title, const QString& filter, const std::filesystem::path& folder) {
  QFileDialog dialog(parent_, title, Q(folder), filter + ";;All files (*)");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return RunFileDialog(dialog);
}

std::optional<std::vector<std::filesystem::path>> QtPrompts::chooseModelsToOpen(
    const std::filesystem::path& folder) {
  QFileDialog dialog(parent_, "Open", Q(folder), "SVOC model (*.svoc)");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::filesystem::path> files;
  for (const QString& file : dialog.selectedFiles())
    files.push_back(std::filesystem::path(S(file)));
  return files;
}

std::optional<std::filesystem::path> QtPrompts::chooseModelToSave(const FileDialogState& state) {
  QFileDialog dialog(parent_, Q(state.title), Q(state.folder), "Model files (*.SVOC)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("SVOC");
  dialog.selectFile(Q(state.fileName));
  return RunFileDialog(dialog);
}

std::optional<std::filesystem::path> QtPrompts::chooseRecentFile(
    const std::vector<std::string>& recentFiles) {
  TOpenFForm form(recentFiles, *this, parent_);
  form.exec();
  if (form.chosen().empty()) return std::nullopt;
  return std::filesystem::path(form.chosen());
}

}  // namespace corvane
