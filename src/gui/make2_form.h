#pragma once

#include <QDialog>
#include <utility>

#include "editors/double_layer.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace corvane {

class Prompts;

// The grouping dialog: picks the top and bottom layer of a double layer.
class TMake2Form : public QDialog {
  Q_OBJECT

 public:
  explicit TMake2Form(Prompts& prompts, QWidget* parent = nullptr);

  // Fills both lists with the single layers of the table.
  void Load_KD_Names(const ComponentTable& table);

  // Set only by a successful OK; then pair() holds the top and bottom layer.
  bool isAccepted() const { return accepted_; }
  const std::pair<DL_type, DL_type>& pair() const { return pair_; }

 private:
  void setEncapsulant(bool yes);
  void okClick();

  Prompts& prompts_;
  LayerChoices choices_;
  bool accepted_ = false;
  std::pair<DL_type, DL_type> pair_;
  QComboBox* CB_top_;
  QComboBox* CB_bottom_;
  QRadioButton* yes_;
  QGroupBox* GroupBox1_;
  QLineEdit* Edit1_;
};

}  // namespace corvane
