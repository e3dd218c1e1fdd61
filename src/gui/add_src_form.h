#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "editors/diffusional_editor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace corvane {

class Prompts;

// The editor of one diffusional source (S_or_N 'S') or sink ('N') column.
class TAddSrcForm : public QDialog {
  Q_OBJECT

 public:
  TAddSrcForm(char S_or_N, EditorMode mode, int displayMode, Prompts& prompts,
              QWidget* parent = nullptr);

  // View/edit: the column's rows 0 to 8 and its concentration rows.
  void setTransferLists(const std::vector<std::string>& head,
                        const std::vector<std::string>& concentrations);

  // Set only by a successful OK; then texts() holds the nineteen texts.
  bool isAccepted() const { return accepted_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  DiffusionalFields readFields() const;
  void showFields(const DiffusionalFields& fields);
  void setRemovalTimed(bool ticked);
  void okClick();
  void changeConcentrations(void (*change)(DiffusionalFields&));
  void pasteClick();

  char S_or_N_;
  Prompts& prompts_;
  std::string internalId_ = "S";
  bool accepted_ = false;
  std::vector<std::string> texts_;

  std::array<QLineEdit*, 6> Edit_;
  QLabel* Label9_;
  QComboBox* CB_sides_;
  QCheckBox* CheckBox1_;
  QLineEdit* Edit_tt_;
  QGroupBox* concentrationsPanel_;
  QTableWidget* Grid_C0_;
};

}  // namespace corvane
