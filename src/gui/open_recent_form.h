#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace corvane {

class Prompts;

// The recent-files dialog: pick one of the recent models by its file name.
class TOpenFForm : public QDialog {
  Q_OBJECT

 public:
  TOpenFForm(const std::vector<std::string>& recentFiles, Prompts& prompts,
             QWidget* parent = nullptr);

  // The full path picked; empty when nothing was picked or the choice was
  // cancelled. Closing the window keeps the choice made by clicking.
  const std::string& chosen() const { return chosen_; }

 private:
  void pick(int row);
  void showChoice();
  void okClick();
  void cancelClick();

  std::vector<std::string> recentFiles_;
  Prompts& prompts_;
  std::string chosen_;
  QListWidget* list_;
  QRadioButton* fullPath_;
  QLineEdit* Edit1_;
};

}  // namespace corvane
