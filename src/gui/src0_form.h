#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/empirical_source_editor.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace corvane {

class Prompts;

// The editor of one empirical source column (rows 1 to 5 of Grid_Src0).
class TSrc0Form : public QDialog {
  Q_OBJECT

 public:
  TSrc0Form(int displayMode, std::filesystem::path systemFolder, Prompts& prompts,
            QWidget* parent = nullptr);

  // View/edit: rows 1 to 5 of the column.
  void setTransferTexts(const std::vector<std::string>& texts);

  // Set only by a successful OK; then texts() holds the five texts.
  bool isAccepted() const { return accepted_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  EmpiricalFields readFields() const;
  void showFields(const EmpiricalFields& fields);
  void modelPicked(int model);
  void okClick();

  int displayMode_;
  std::filesystem::path systemFolder_;
  Prompts& prompts_;
  bool accepted_ = false;
  std::vector<std::string> texts_;

  QComboBox* CB_model_;
  QFormLayout* form_;
  QLineEdit* Edit_name_;
  QLineEdit* Edit_p1_;
  QLineEdit* Edit_p2_;
  QLineEdit* Edit_p3_;
  QLabel* Label_p1_;
  QLabel* Label_p2_;
  QLabel* Label_na_;
  QTextBrowser* RichEdit1_;
};

}  // namespace corvane
