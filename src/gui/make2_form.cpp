#include "gui/make2_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/centre.h"
#include "gui/qt_text.h"
#include "shell/prompts.h"

namespace corvane {

TMake2Form::TMake2Form(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
  setObjectName("TMake2Form");
  setWindowTitle("Creating a double-layer source or sink");
  CB_top_ = new QComboBox(this);
  CB_top_->setObjectName("CB_top");
  CB_bottom_ = new QComboBox(this);
  CB_bottom_->setObjectName("CB_bottom");
  auto* lists = new QFormLayout;
  lists->addRow("Select the top layer", CB_top_);
  lists->addRow("Select the bottom layer", CB_bottom_);

  auto* RadioGroup1 = new QGroupBox("Is the top layer an encapsulant?", this);
  RadioGroup1->setObjectName("RadioGroup1");
  auto* no = new QRadioButton("No", RadioGroup1);
  yes_ = new QRadioButton("Yes", RadioGroup1);
  yes_->setObjectName("RadioGroup1_Yes");
  no->setChecked(true);
  auto* radioLayout = new QHBoxLayout(RadioGroup1);
  radioLayout->addWidget(no);
  radioLayout->addWidget(yes_);
  connect(yes_, &QRadioButton::toggled, this, &TMake2Form::setEncapsulant);

  GroupBox1_ = new QGroupBox("Enter time for encapsulation (h)", this);
  GroupBox1_->setObjectName("GroupBox1");
  Edit1_ = new QLineEdit(GroupBox1_);
  Edit1_->setObjectName("Edit1");
  (new QVBoxLayout(GroupBox1_))->addWidget(Edit1_);
  setEncapsulant(false);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtn3");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BitBtn2");
  connect(ok, &QPushButton::clicked, this, &TMake2Form::okClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addWidget(RadioGroup1);
  layout->addWidget(GroupBox1_);
  layout->addLayout(buttons);
  resize(420, 280);
  CentreOnScreen(this);
}

void TMake2Form::Load_KD_Names(const ComponentTable& table) {
  choices_ = corvane::Load_KD_Names(table);
  for (QComboBox* list : {CB_top_, CB_bottom_}) {
    list->clear();
    for (const std::string& name : choices_.names)
      list->addItem(Q(name));
    list->setCurrentIndex(0);
  }
}

void TMake2Form::setEncapsulant(bool yes) {
  GroupBox1_->setEnabled(yes);
  Edit1_->setEnabled(yes);
}

void TMake2Form::okClick() {
  GroupingChoice choice{CB_top_->currentIndex(), CB_bottom_->currentIndex(), yes_->isChecked(),
                        S(Edit1_->text())};
  CheckOutcome outcome = CheckGrouping(choices_, choice);
  if (!outcome.ok()) {
    prompts_.showError(outcome.status.text());
    if (auto* field = findChild<QWidget*>(Q(outcome.location.control))) field->setFocus();
    return;
  }
  pair_ = GatherPair(choices_, choice);
  accepted_ = true;
  accept();
}

}  // namespace corvane
