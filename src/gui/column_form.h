#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/column_editor.h"
#include "editors/editor_exchange.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QTextBrowser;

namespace corvane {

class Prompts;

// The editor of one column of a surface sink, dust or airborne particle table
// (TKaKdForm, TDustForm, TDust2Form, TAPM1Form, TAPM2Form, TAPM3Form): one
// labelled field or pick list per row, as the layout describes them.
class TColumnForm : public QDialog {
  Q_OBJECT

 public:
  TColumnForm(const ColumnEditorLayout& layout, int displayMode, std::filesystem::path systemFolder,
              Prompts& prompts, QWidget* parent = nullptr);

  // View/edit: rows 1 .. n of the column.
  void setTransferTexts(const std::vector<std::string>& texts);

  // Set only by a successful OK; then texts() holds rows 1 .. n.
  bool isAccepted() const { return accepted_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  ColumnFields readFields() const;
  void showFields(const ColumnFields& fields);
  void applyLists();
  void okClick();

  const ColumnEditorLayout& layout_;
  int displayMode_;
  std::filesystem::path systemFolder_;
  Prompts& prompts_;
  bool accepted_ = false;
  std::vector<std::string> stored_;  // the column's texts when it was opened
  std::vector<std::string> texts_;
  std::string helpShown_;

  QFormLayout* form_;
  std::vector<QWidget*> fields_;  // QLineEdit or QComboBox, one per row
  std::vector<QLabel*> labels_;
  QLabel* Label11_ = nullptr;
  QTextBrowser* RichEdit1_ = nullptr;
};

}  // namespace corvane
